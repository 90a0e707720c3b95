/*
 * Keeps numbered image files of the drawing so that strokes can be undone. An undo takes two
 * calls: previous() only looks and reports, and stepBack() then moves the counter according to
 * that report. m_counter is the newest number, and m_floor marks where the usable files end.
 */
#include "inserts/HandwritingSnapshots.h"

#include "platform/image/ImageFile.h"
#include "platform/image/QuickPng.h"

#include <QFile>

#include <algorithm>

namespace tw::inserts {

namespace {

void removeIfPresent(const QString& path)
{
    if (QFile::exists(path))
        QFile::remove(path);
}

} // namespace

HandwritingSnapshots::HandwritingSnapshots(QString folder) : m_folder(std::move(folder)) {}

QString HandwritingSnapshots::path(qint32 number) const
{
    return m_folder + QStringLiteral("DrawTemp") + QString::number(number) + QStringLiteral(".png");
}

bool HandwritingSnapshots::write(const QImage& area)
{
    ++m_counter;
    if (m_counter - Kept >= 1)
        removeIfPresent(path(m_counter - Kept));
    // The floor never sinks. After seven writes files 2 to 7 remain and the floor is 1, so five
    // undos find files 6 to 2 and the next gets Nothing. A write after some undos gives a smaller
    // difference, which max() ignores.
    m_floor = std::max(m_floor, m_counter - Kept);
    // 24-bit colour, opaque; written quickly, as it happens at every release.
    return image::saveQuickPng(path(m_counter), area);
}

HandwritingSnapshots::Step HandwritingSnapshots::previous(const QSize& areaSize) const
{
    const qint32 number = m_counter - 1;
    if (number <= m_floor)
        return {};
    const std::optional<image::LoadedImage> loaded = image::loadImage(path(number));
    if (!loaded || loaded->image.size() != areaSize)
        return {Previous::Unreadable, {}};
    return {Previous::Found, loaded->image.convertToFormat(QImage::Format_RGB32)};
}

void HandwritingSnapshots::stepBack(Previous previous)
{
    // Counter and files stay as they are, matching a drawing that was not restored.
    if (previous == Previous::Unreadable)
        return;
    if (m_counter >= 1)
        removeIfPresent(path(m_counter));
    m_counter = std::max(0, m_counter - 1);
    if (previous == Previous::Nothing)
        m_floor = m_counter;
}

void HandwritingSnapshots::deleteKept()
{
    for (qint32 number = std::max(1, m_counter - (Kept - 1)); number <= m_counter; ++number)
        removeIfPresent(path(number));
}

} // namespace tw::inserts
