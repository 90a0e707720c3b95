// A numbered list of pictures (inserted pictures, or the alpha masks of transparent ones).
#pragma once

#include <QImage>
#include <QList>

namespace tw::overlay {

class PictureStore {
public:
    qint16 count() const { return m_count; }
    // Adds the picture under the next index (element 0 while the store is empty) and returns it.
    qint16 add(const QImage& picture);
    // The picture at `index`, or a null image when the index is not taken.
    QImage picture(int index) const;
    // Empties the store; indices start at 0 again.
    void clear();

private:
    QList<QImage> m_pictures;
    qint16 m_count = 0;
};

} // namespace tw::overlay
