/*
 * Checks what a screen reader hears from combo boxes after announceComboBoxesByName, by asking
 * Qt's accessibility interface for their texts. A named drop-down must give its name, with the
 * current entry as the value, while unnamed and editable boxes keep Qt's behaviour. Each test
 * makes the call before its first query, because Qt creates an object's interface on that query
 * and then keeps it.
 */
#include "platform/AccessibleComboBoxes.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>

#include <gtest/gtest.h>

namespace {

// A missing interface gives a visible marker, so the comparison fails readably instead of
// following a null pointer.
QString spoken(QComboBox& box, QAccessible::Text t)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
    return face ? face->text(t) : QStringLiteral("<none>");
}

} // namespace

TEST(AccessibleComboBoxes, ANamedDropDownIsHeardByItsNameWithItsTextAsTheValue)
{
    tw::platform::announceComboBoxesByName();
    tw::platform::announceComboBoxesByName(); // once is enough; a second call changes nothing
    QComboBox box;
    box.setAccessibleName(QStringLiteral("文字コード"));
    box.addItems({QStringLiteral("自動判別"), QStringLiteral("UTF-8")});
    EXPECT_EQ(spoken(box, QAccessible::Name), QStringLiteral("文字コード"));
    EXPECT_EQ(spoken(box, QAccessible::Value), QStringLiteral("自動判別"));
    box.setCurrentIndex(1);
    EXPECT_EQ(spoken(box, QAccessible::Value), QStringLiteral("UTF-8"));

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ComboBox);
    // The list view is the one child here; Qt's editable box below has two.
    ASSERT_EQ(face->childCount(), 1);
    ASSERT_NE(face->child(0), nullptr);
    EXPECT_EQ(face->child(0)->object(), box.view());
    EXPECT_EQ(face->indexOfChild(face->child(0)), 0);
    ASSERT_NE(face->actionInterface(), nullptr);
    // Replacing the interface must not lose the action that opens the list.
    EXPECT_TRUE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
}

TEST(AccessibleComboBoxes, EditableAndUnnamedBoxesKeepQtsOwnAnnouncement)
{
    tw::platform::announceComboBoxesByName();
    QComboBox unnamed;
    unnamed.addItem(QStringLiteral("12"));
    EXPECT_EQ(spoken(unnamed, QAccessible::Name), QStringLiteral("12"));
    QComboBox editable;
    editable.setEditable(true);
    editable.setAccessibleName(QStringLiteral("ソース"));
    editable.setEditText(QStringLiteral("test:0"));
    EXPECT_EQ(spoken(editable, QAccessible::Value), QStringLiteral("test:0"));
    // Qt's own box offers the text field inside it to the reader.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&editable);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->childCount(), 2);
}
