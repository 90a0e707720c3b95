// Little-endian reading and buffered writing of the overlay file's numbers and byte arrays.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QtEndian>

namespace tw::overlay::file {

// Reads from bytes held in memory or from a device of known size. Every read checks what is
// left first, so a count or length from the file never leads past its end, and nothing is
// allocated for bytes the file does not have.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : m_bytes(bytes), m_size(bytes.size()) {}
    // Reads `size` bytes from the device's current position on; the file may turn out shorter.
    ByteReader(QIODevice& device, qint64 size) : m_device(&device), m_size(size) {}

    qint64 remaining() const { return m_size - m_pos; }

    bool readInt16(qint16& value) { return readLittleEndian(value); }
    bool readInt32(qint32& value) { return readLittleEndian(value); }
    bool readUInt32(quint32& value) { return readLittleEndian(value); }

    // The header of a byte array: Int16 number of dimensions, 0 for an array never filled (count
    // 0, nothing follows) or 1 followed by a UInt32 count and an Int32 lower bound. False when the
    // header is of another form or the count is larger than what is left.
    bool readArrayHeader(qint64& count);
    // A whole byte array, header and bytes.
    bool readByteArray(QByteArray& bytes);

    // The next `size` bytes; the view stays valid until the next read.
    bool take(qint64 size, QByteArrayView& bytes);

private:
    template <typename T>
    bool readLittleEndian(T& value)
    {
        QByteArrayView bytes;
        if (!take(qint64(sizeof(T)), bytes))
            return false;
        value = qFromLittleEndian<T>(bytes.data());
        return true;
    }

    QByteArrayView m_bytes;        // memory mode
    QIODevice* m_device = nullptr; // device mode
    QByteArray m_scratch;          // device mode: the bytes of the last take()
    qint64 m_size = 0;
    qint64 m_pos = 0;
};

// Collects bytes and hands them to the device in large pieces. A failed device write is
// remembered; later writes are then dropped and ok() stays false.
class ByteWriter {
public:
    explicit ByteWriter(QIODevice& device) : m_device(device) {}

    void writeInt16(qint16 value) { writeLittleEndian(value); }
    void writeInt32(qint32 value) { writeLittleEndian(value); }
    void writeUInt32(quint32 value) { writeLittleEndian(value); }
    // Header (1 dimension, count, lower bound 0) and the bytes.
    void writeByteArray(QByteArrayView bytes);
    // The header of an array with `count` bytes; the caller appends exactly that many.
    void writeByteArrayHeader(quint32 count);
    // The header of an array that was never filled: 0 dimensions, no bytes.
    void writeEmptyArray() { writeInt16(0); }

    // Room for `size` more bytes at the end of the buffer, to be filled by the caller.
    char* extend(qsizetype size);
    // Hands the buffer to the device once it is large, so memory stays bounded.
    void passOnIfLarge();
    // Hands everything still buffered to the device; false when any device write failed.
    bool finish();
    bool ok() const { return m_ok; }

private:
    template <typename T>
    void writeLittleEndian(T value)
    {
        qToLittleEndian<T>(value, extend(qsizetype(sizeof(T))));
    }
    void passOn();

    QIODevice& m_device;
    QByteArray m_buffer;
    bool m_ok = true;
};

} // namespace tw::overlay::file
