#pragma once
// A text field of the device image as the program holds it: the text it
// shows and edits and, until someone edits it, the exact bytes of the field
// it was read from.
//
// A field cannot be made again from its text: GBK cannot decode every byte
// sequence (such bytes read as U+FFFD and would be written back as '?'), a
// field's text ends at its first zero and names are trimmed of spaces. So a
// field read and left alone is written back byte for byte, whatever it
// holds, and an edited text is written from the edit.
#include <QByteArray>
#include <QString>

class CDeviceText {
public:
    CDeviceText() = default;

    // Read from a field of size bytes; text is what the field reads as.
    static CDeviceText FromField(const void* field, int size, const QString& text);
    // A text the program sets, as an edit.
    static CDeviceText FromText(const QString& text);

    // Edits: the text, or the text as device bytes (read up to their first
    // zero).
    void SetText(const QString& text);
    void SetBytes(const QByteArray& bytes);
    void Clear() { *this = CDeviceText(); }

    const QString& Text() const { return m_text; }
    // True while the text is the field it was read from.
    bool IsAsRead() const { return m_bAsRead; }
    // The text's device bytes: the field as read up to its first zero, or
    // the edit's bytes.
    QByteArray Bytes() const;

    // Writes the text into a field of size bytes. A field as read goes back
    // byte for byte (zero-filled when the field is the larger). An edit is
    // written as its bytes, zero-filled; bytes that do not leave room for a
    // zero are refused with "Char len error!" and leave the field as it was.
    // Returns whether the field was written.
    bool StoreTo(void* field, int size) const;

    bool operator==(const CDeviceText& other) const
    {
        return m_text == other.m_text && m_bytes == other.m_bytes && m_bAsRead == other.m_bAsRead;
    }
    bool operator!=(const CDeviceText& other) const { return !(*this == other); }

private:
    QString m_text;
    QByteArray m_bytes;  // the whole field as read, or the edit's bytes
    bool m_bAsRead = false;
};
