/*
 * Checks the line-file codec and file round trips. ANSI, UTF-8 and both UTF-16 forms are read with
 * their marks recognised and written back byte for byte. Every line-ending style reads the same
 * and writes as CR LF. CP932 conversion, damaged input, atomic saving and failing paths behave as
 * the header states.
 */
#include "common/linefile.h"
#include "platform/files.h"
#include "testsupport/tavortest.h"

#include <QDir>

using namespace tavor;

class LineFileTest : public TavorTest {};

TEST_F(LineFileTest, AnsiFileRoundTripsByteForByte)
{
    const QByteArray bytes("1,0\r\n2,0\r\n");
    writeBytes("C:\\f.txt", bytes);
    LineList list;
    loadLineFile("C:\\f.txt", list);
    EXPECT_EQ(list.lines, QStringList({"1,0", "2,0"}));
    EXPECT_EQ(list.encoding, Encoding::Ansi);
    // Saving with no encoding named reuses the Ansi encoding found by the load.
    saveLineFile("C:\\g.txt", list);
    EXPECT_EQ(readBytes("C:\\g.txt"), bytes);
}

TEST_F(LineFileTest, LineEndsOfEveryKindReadAlikeAndSaveAsCrLf)
{
    const QStringList expected{"a", "", "b"};
    // A lone CR and a lone LF each end a line, and LF followed by CR counts as two ends, hence the
    // empty middle line; a final end adds no empty line.
    for (const QByteArray& bytes : {QByteArray("a\r\n\r\nb"), QByteArray("a\n\nb\n"),
                                    QByteArray("a\r\rb\r"), QByteArray("a\r\n\nb\r\n"), QByteArray("a\n\rb")}) {
        EXPECT_EQ(decodeLines(bytes), expected) << bytes.toStdString();
    }
    EXPECT_EQ(encodeLines(expected, Encoding::Ansi), QByteArray("a\r\n\r\nb\r\n"));
    EXPECT_TRUE(decodeLines("").isEmpty());
    // A UTF-16LE save writes its mark even when there are no lines.
    EXPECT_TRUE(encodeLines({}, Encoding::Utf16LE) == QByteArray("\xFF\xFE"));
    // Reading stops at a NUL byte: the rest of that line and the line "d" are dropped.
    EXPECT_EQ(decodeLines(QByteArray("a\r\nb\0c\r\nd", 10)), QStringList({"a", "b"}));
}

TEST_F(LineFileTest, MarkIsKeptOnResaveAndNewFileHasNone)
{
    // UTF-16LE with mark: "あ" CR LF
    const QByteArray utf16("\xFF\xFE\x42\x30\x0D\x00\x0A\x00", 8);
    writeBytes("C:\\u16.txt", utf16);
    LineList list;
    loadLineFile("C:\\u16.txt", list);
    EXPECT_EQ(list.lines, QStringList({QStringLiteral("あ")}));
    EXPECT_EQ(list.encoding, Encoding::Utf16LE);
    list.lines.clear(); // the remembered encoding outlives clearing
    list.lines << QStringLiteral("あ");
    saveLineFile("C:\\u16b.txt", list);
    EXPECT_EQ(readBytes("C:\\u16b.txt"), utf16);

    const QByteArray utf8("\xEF\xBB\xBF\xE3\x81\x82\r\n");
    writeBytes("C:\\u8.txt", utf8);
    LineList list8;
    loadLineFile("C:\\u8.txt", list8);
    EXPECT_EQ(list8.encoding, Encoding::Utf8);
    saveLineFile("C:\\u8b.txt", list8);
    EXPECT_EQ(readBytes("C:\\u8b.txt"), utf8);

    const QByteArray be("\xFE\xFF\x30\x42\x00\x0D\x00\x0A", 8);
    EXPECT_EQ(encodeLines(decodeLines(be), Encoding::Utf16BE), be);

    LineList fresh;
    fresh.lines << QStringLiteral("あ");
    // A list that was never loaded has encoding None, so it saves in CP932 with no mark.
    saveLineFile("C:\\new.txt", fresh);
    EXPECT_EQ(readBytes("C:\\new.txt"), QByteArray("\x82\xA0\r\n"));
    // A named encoding overrides the list's own.
    saveLineFile("C:\\named.txt", fresh, Encoding::Utf16LE);
    EXPECT_EQ(readBytes("C:\\named.txt"), utf16);
}

TEST_F(LineFileTest, Cp932IsWindowsCodePage)
{
    EXPECT_EQ(decodeAnsi("\x5C"), QStringLiteral("\\"));
    EXPECT_EQ(decodeAnsi("\x81\x60"), QString(QChar(0xFF5E)));
    EXPECT_EQ(decodeAnsi("\x87\x40"), QString(QChar(0x2460)));
    EXPECT_EQ(decodeAnsi("\xFB\xFC"), QString(QChar(0x9AD9)));
    for (const char* bytes : {"\x5C", "\x81\x60", "\x87\x40", "\xFB\xFC", "\xB1"})
        EXPECT_EQ(encodeAnsi(decodeAnsi(bytes)), QByteArray(bytes));
    // Not in CP932: written as '?', the rest in full.
    const QString text = QStringLiteral("a") + QChar(0x00E9) + QStringLiteral("b")
                         + QString::fromUcs4(U"\U0001F600") + QChar(0xD800) + QStringLiteral("あ");
    int replaced = -1;
    // The emoji's surrogate pair becomes one '?', not two.
    EXPECT_EQ(encodeAnsi(text, &replaced), QByteArray("a?b??\x82\xA0"));
    EXPECT_EQ(replaced, 3); // the emoji counts once
    EXPECT_EQ(encodeAnsi(QStringLiteral("あ"), &replaced), QByteArray("\x82\xA0"));
    // The count is set on each call, not added to: it is 0 after a call that replaced nothing.
    EXPECT_EQ(replaced, 0);
}

TEST_F(LineFileTest, DamagedTwoByteCharacterIsOneUnit)
{
    // An unassigned but well-formed pair reads as a single U+FFFD and takes both bytes, while a
    // byte that cannot follow a lead byte is read again on its own.
    const QString bad(QChar(0xFFFD));
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\x85\xE0" "B", bad + "B"},           // unassigned pair, then a letter
        {"\x81\xAD" "\xAD", bad + QChar(0xFF6D)}, // unassigned pair, then a half-width kana
        {"\x81\x7F" "A", bad + QChar(0x7F) + "A"}, // 7F is no trail byte
        {"A\x81", "A" + bad},                   // a lead byte at the end
        {"\xA0" "\x82\xA0", bad + QStringLiteral("あ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeAnsi(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

TEST_F(LineFileTest, Utf16KeepsLoneSurrogatesAsRawUnits)
{
    const QByteArray bytes("\xFF\xFE\x00\xD8\x41\x00\x0D\x00\x0A\x00", 10);
    const QStringList lines = decodeLines(bytes);
    ASSERT_EQ(lines.size(), 1);
    // The unpaired D800 stays one raw unit and the A follows it, so the line is two units long.
    EXPECT_EQ(lines.at(0).size(), 2);
    EXPECT_EQ(lines.at(0).at(0).unicode(), 0xD800);
    EXPECT_EQ(encodeLines(lines, Encoding::Utf16LE), bytes);
}

TEST_F(LineFileTest, SaveIsAtomicAndFailureThrows)
{
    writeBytes("C:\\keep.txt", "old\r\n");
    LineList list;
    list.lines << "new";
    saveLineFile("C:\\keep.txt", list);
    EXPECT_EQ(readBytes("C:\\keep.txt"), QByteArray("new\r\n"));
    // No temporary file left behind, hidden ones included.
    EXPECT_EQ(QDir(host("C:\\")).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"keep.txt"}));

    // A save into a folder that does not exist throws plat::PlatformError.
    EXPECT_THROW(saveLineFile("C:\\missing\\x.txt", list), plat::PlatformError);
    LineList untouched;
    untouched.lines << "x";
    EXPECT_THROW(loadLineFile("C:\\nothing.txt", untouched), plat::PlatformError);
    EXPECT_EQ(untouched.lines, QStringList({"x"}));
}

// Only a UTF-8 file's own mark is taken off: a U+FEFF that follows is text
// and is written back.
TEST_F(LineFileTest, Utf8TextAfterTheMarkKeepsALeadingFeff)
{
    const QByteArray bytes("\xEF\xBB\xBF\xEF\xBB\xBF" "a\r\n");
    Encoding found = Encoding::None;
    const QStringList lines = decodeLines(bytes, &found);
    EXPECT_EQ(found, Encoding::Utf8);
    EXPECT_EQ(lines, QStringList{QString(QChar(0xFEFF)) + "a"});
    // Encoding writes its own mark before the text's U+FEFF, giving back both marks.
    EXPECT_EQ(encodeLines(lines, Encoding::Utf8), bytes);
}
