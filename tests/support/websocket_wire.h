#pragma once

// The server side of the WebSocket wire format, small enough to script every byte: the
// opening handshake, and frames in both directions. Shared by the fake realtime service and
// the benchmarks.

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>

#include <cstring>
#include <optional>

namespace WebSocketWire {

enum Opcode { continuation = 0x0, text = 0x1, binary = 0x2, close = 0x8, ping = 0x9, pong = 0xA };

struct Frame {
    int opcode = 0;
    bool fin = true;
    QByteArray payload;
};

struct Handshake {
    QByteArray path;
    QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &[key, value] : headers)
            if (key == name)
                return value;
        return {};
    }
};

// Takes a complete request head from the front of buffer; nothing while it is incomplete.
inline std::optional<Handshake> takeHandshake(QByteArray &buffer)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.remove(0, end + 4);
    Handshake out;
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    out.path = request.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            out.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    return out;
}

inline QByteArray acceptResponse(const QByteArray &key)
{
    const QByteArray accept = QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                                       QCryptographicHash::Sha1).toBase64();
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: " + accept + "\r\n\r\n";
}

// The head of an unmasked frame that announces size payload bytes.
inline void appendFrameHead(QByteArray &out, int opcode, quint64 size, bool fin = true)
{
    out += char((fin ? 0x80 : 0x00) | (opcode & 0x0F));
    if (size < 126) {
        out += char(size);
    } else if (size <= 0xFFFF) {
        out += char(126);
        out += char(size >> 8);
        out += char(size & 0xFF);
    } else {
        out += char(127);
        for (int shift = 56; shift >= 0; shift -= 8)
            out += char((size >> shift) & 0xFF);
    }
}

// An unmasked frame, as a server sends it.
inline void appendFrame(QByteArray &out, int opcode, const QByteArray &payload, bool fin = true)
{
    appendFrameHead(out, opcode, quint64(payload.size()), fin);
    out += payload;
}

inline QByteArray frame(int opcode, const QByteArray &payload)
{
    QByteArray out;
    appendFrame(out, opcode, payload);
    return out;
}

inline QByteArray closeFrame(quint16 code)
{
    QByteArray payload;
    payload += char(code >> 8);
    payload += char(code & 0xFF);
    return frame(close, payload);
}

// Takes one (masked or unmasked) frame from the front of buffer; nothing while incomplete.
inline std::optional<Frame> takeFrame(QByteArray &buffer)
{
    if (buffer.size() < 2)
        return std::nullopt;
    const auto *data = reinterpret_cast<const uchar *>(buffer.constData());
    Frame out;
    out.fin = data[0] & 0x80;
    out.opcode = data[0] & 0x0F;
    const bool masked = data[1] & 0x80;
    quint64 size = data[1] & 0x7F;
    qsizetype pos = 2;
    if (size == 126) {
        if (buffer.size() < 4)
            return std::nullopt;
        size = (quint64(data[2]) << 8) | data[3];
        pos = 4;
    } else if (size == 127) {
        if (buffer.size() < 10)
            return std::nullopt;
        size = 0;
        for (int i = 0; i < 8; ++i)
            size = (size << 8) | data[2 + i];
        pos = 10;
    }
    const qsizetype maskPos = pos;
    if (masked)
        pos += 4;
    if (quint64(buffer.size() - pos) < size)
        return std::nullopt;
    out.payload = buffer.mid(pos, qsizetype(size));
    if (masked) {
        for (qsizetype i = 0; i < out.payload.size(); ++i)
            out.payload[i] = char(out.payload[i] ^ data[maskPos + (i % 4)]);
    }
    buffer.remove(0, pos + qsizetype(size));
    return out;
}

} // namespace WebSocketWire
