/*
 * Moves numbers and byte arrays between the program and a file. On the reading side everything
 * goes through take(), which checks the length and advances the position. On the writing side
 * everything is appended to a buffer by extend(), and finish() must come last to send the
 * remainder and report failure.
 */
#include "overlay/file/ByteStreams.h"

namespace tw::overlay::file {

namespace {
constexpr qsizetype kPassOnSize = qsizetype(1) << 20; // 1 MiB
}

bool ByteReader::take(qint64 size, QByteArrayView& bytes)
{
    if (size < 0 || size > remaining())
        return false;
    if (!m_device) {
        // In memory mode the view points into the caller's bytes, which must outlive it.
        bytes = m_bytes.sliced(qsizetype(m_pos), qsizetype(size));
        m_pos += size;
        return true;
    }
    m_scratch.resize(qsizetype(size)); // keeps its capacity between reads
    qint64 got = 0;
    while (got < size) {
        // A device may return fewer bytes than asked for, so reading repeats until the piece is
        // whole.
        const qint64 n = m_device->read(m_scratch.data() + got, size - got);
        if (n <= 0) {
            m_size = m_pos; // the file is shorter than it said: nothing more to read
            return false;
        }
        got += n;
    }
    m_pos += size;
    bytes = m_scratch;
    return true;
}

bool ByteReader::readArrayHeader(qint64& count)
{
    qint16 dimensions = 0;
    if (!readInt16(dimensions))
        return false;
    if (dimensions == 0) {
        count = 0;
        return true;
    }
    quint32 elements = 0;
    qint32 lowerBound = 0;
    // The count is compared after the lower bound is consumed: a count of 5 with 4 bytes left
    // fails.
    if (dimensions != 1 || !readUInt32(elements) || !readInt32(lowerBound) || qint64(elements) > remaining())
        return false;
    count = qint64(elements);
    return true;
}

bool ByteReader::readByteArray(QByteArray& bytes)
{
    qint64 count = 0;
    QByteArrayView view;
    if (!readArrayHeader(count) || !take(count, view))
        return false;
    bytes = view.toByteArray();
    return true;
}

void ByteWriter::writeByteArray(QByteArrayView bytes)
{
    writeByteArrayHeader(quint32(bytes.size()));
    if (!bytes.isEmpty())
        memcpy(extend(bytes.size()), bytes.data(), size_t(bytes.size()));
    passOnIfLarge();
}

void ByteWriter::writeByteArrayHeader(quint32 count)
{
    writeInt16(1);
    writeUInt32(count);
    writeInt32(0);
}

char* ByteWriter::extend(qsizetype size)
{
    const qsizetype old = m_buffer.size();
    m_buffer.resize(old + size);
    // The resize may move the buffer, so a pointer from an earlier call is no longer valid.
    return m_buffer.data() + old;
}

void ByteWriter::passOnIfLarge()
{
    if (m_buffer.size() >= kPassOnSize)
        passOn();
}

void ByteWriter::passOn()
{
    // A short write counts as failure, and m_ok never returns to true afterwards.
    if (m_ok && !m_buffer.isEmpty())
        m_ok = m_device.write(m_buffer) == m_buffer.size();
    m_buffer.resize(0); // keeps the capacity for the next piece
}

bool ByteWriter::finish()
{
    passOn();
    return m_ok;
}

} // namespace tw::overlay::file
