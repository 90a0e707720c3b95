// Everything placed over the form image: text items, figure rows, pictures, selection, unsaved flag.
#pragma once

#include "overlay/FigureTable.h"
#include "overlay/PictureStore.h"
#include "overlay/Selection.h"
#include "overlay/TextItem.h"

#include <QList>
#include <QString>

namespace tw::overlay {

inline const QString kNameAfterStart = QStringLiteral("名称未設定");
inline const QString kNameAfterNew = QStringLiteral("名称未設置");
inline const QString kNoFileName = QStringLiteral("File Name");

class Overlay {
public:
    Overlay();

    // Text items, numbered 0 … textCount() − 1.
    qint16 textCount() const { return qint16(m_texts.size()); }
    const TextItem& text(int i) const { return m_texts.at(i); }
    TextItem& text(int i) { return m_texts[i]; }
    // Appends an item under number textCount(); its rotation entry is 0. Sets the unsaved flag.
    qint16 addText(const TextItem& item);
    // Removes items from the end (copies taken back); the rotation list shrinks with them.
    void removeLastTexts(int n);
    // Removes item i; later items move down one number and keep their rotations.
    void removeText(int i);

    // One rotation per item while there are items; with none it holds one entry 0, or none at all.
    QList<qint16>& textRotation() { return m_textRotation; }
    const QList<qint16>& textRotation() const { return m_textRotation; }
    qint16 rotation(int i) const { return i < m_textRotation.size() ? m_textRotation.at(i) : qint16(0); }
    void resetTextRotation() { m_textRotation = {0}; }

    FigureTable& figures() { return m_figures; }
    const FigureTable& figures() const { return m_figures; }
    // Appends a figure row and sets the unsaved flag.
    void addFigure(const FigureRow& row);

    PictureStore& pictures() { return m_pictures; }
    const PictureStore& pictures() const { return m_pictures; }
    PictureStore& alphas() { return m_alphas; }
    const PictureStore& alphas() const { return m_alphas; }

    SelectionList& selection() { return m_selection; }
    const SelectionList& selection() const { return m_selection; }

    bool dirty() const { return m_dirty; }
    void setDirty(bool dirty) { m_dirty = dirty; }
    bool isEmpty() const { return textCount() == 0 && m_figures.count() == 0; }

    QString printDocumentName() const { return m_printDocumentName; }
    void setPrintDocumentName(const QString& name) { m_printDocumentName = name; }
    QString openFileName() const { return m_openFileName; }
    void setOpenFileName(const QString& name) { m_openFileName = name; }

    // Empties texts, rotations, pictures and the figure count; the open file name becomes "File Name".
    // The unsaved flag and the document name are left to the caller.
    void clear();

private:
    QList<TextItem> m_texts;
    QList<qint16> m_textRotation{0};
    FigureTable m_figures;
    PictureStore m_pictures;
    PictureStore m_alphas;
    SelectionList m_selection;
    bool m_dirty = false;
    QString m_printDocumentName = kNameAfterStart;
    QString m_openFileName = kNoFileName;
};

} // namespace tw::overlay
