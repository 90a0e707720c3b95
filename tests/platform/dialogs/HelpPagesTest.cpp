// The program's help pages as installed: each page's navigation bar leads to the same pages as the contents page's.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString helpFolder()
{
    return QDir::cleanPath(QStringLiteral(TW_FIXTURES_DIR "/../../help"));
}

// The pages the <nav> bar of a page links to, in order.
QStringList navigationLinks(const QString& page)
{
    QFile file(QDir(helpFolder()).filePath(page));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    const QString html = QString::fromUtf8(file.readAll());
    const QRegularExpressionMatch nav =
        QRegularExpression(QStringLiteral("<nav>(.*?)</nav>"), QRegularExpression::DotMatchesEverythingOption).match(html);
    QStringList links;
    auto it = QRegularExpression(QStringLiteral("href=\"([^\"]+)\"")).globalMatch(nav.captured(1));
    while (it.hasNext())
        links << it.next().captured(1);
    return links;
}

} // namespace

TEST(HelpPages, EveryPagesNavigationBarLeadsWhereTheContentsPagesDoes)
{
    const QStringList contents = navigationLinks(QStringLiteral("index.html"));
    ASSERT_TRUE(contents.contains(QStringLiteral("72.html"))) << contents.join(u' ').toStdString();
    const QStringList pages = QDir(helpFolder()).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_GE(pages.size(), 7);
    for (const QString& page : pages)
        EXPECT_EQ(navigationLinks(page).join(u' ').toStdString(), contents.join(u' ').toStdString()) << page.toStdString();
    // Every page the bar names is there.
    for (const QString& linked : contents)
        EXPECT_TRUE(pages.contains(linked)) << linked.toStdString();
}
