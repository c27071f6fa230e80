#include "common/storedfield.h"

#include "common/linefile.h"
#include "common/textrules.h"

#include "testsupport/tavortest.h"

using namespace tavor;

namespace {
const QString kRefusedName = UnstorableText(QStringLiteral("3行目の氏名"));
} // namespace

TEST(StoredField, WhatReadsBackAsTyped)
{
    struct Case {
        QString value;
        bool ok;
    };
    const Case cases[] = {
        {"", true},
        {QStringLiteral("青葉台中学校"), true},
        {QStringLiteral("青葉台　中学校"), true}, // full-width blank
        {QStringLiteral("a\"b"), true},
        {QStringLiteral("①髙"), true},            // NEC and IBM extensions of CP932
        {QStringLiteral("～－￥"), true},
        {QStringLiteral("青葉 中学校"), false},   // ASCII blank
        {QStringLiteral("a,b"), false},
        {QStringLiteral("\"quoted"), false},
        {QStringLiteral("tab\there"), false},
        {QStringLiteral("del\x7F"), false},
        {QStringLiteral(" lead"), false},
        {QStringLiteral("trail "), false},
        {QString(QChar(0)) + "x", false},
        {QStringLiteral("𠮷田"), false},          // beyond CP932: would be stored as ?田
        {QStringLiteral("😀"), false},
        {QStringLiteral("〜"), false},            // the input method's wave dash: FromEdit makes it ～
        {QString(QChar(0xD842)), false},          // a lone surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadsBackAsField(c.value), c.ok) << c.value.toStdString();
        // Exactly what reading gives back, as the last field of a line written in the code page.
        const QStringList read = decodeLines(encodeLines({"k," + c.value}, Encoding::Ansi));
        if (c.ok) {
            EXPECT_EQ(SplitCommaText(read.value(0)), QStringList({"k", c.value})) << c.value.toStdString();
        }
    }
    // A file with a mark widens nothing: its values reach files of the code page.
    for (Encoding encoding : {Encoding::None, Encoding::Ansi, Encoding::Utf8, Encoding::Utf16LE}) {
        EXPECT_FALSE(ReadsBackAsField(QStringLiteral("😀"), encoding));
        EXPECT_TRUE(ReadsBackAsField(QStringLiteral("青葉"), encoding));
    }
}

TEST(StoredField, NamesTakeTheAsciiBlankAsTheFullWidthOne)
{
    struct Case {
        QString typed;
        FieldKind kind;
        QString stored;
        QString refusal;
    };
    const Case cases[] = {
        {QStringLiteral("山田 太郎"), FieldKind::Name, QStringLiteral("山田　太郎"), ""},
        {QStringLiteral(" 山田  太郎 "), FieldKind::Name, QStringLiteral("山田　　太郎"), ""},
        {QStringLiteral("山田　太郎"), FieldKind::Name, QStringLiteral("山田　太郎"), ""},
        {QStringLiteral("山田 太郎"), FieldKind::Plain, QStringLiteral("山田 太郎"), kRefusedName},
        {QStringLiteral("山田,太郎"), FieldKind::Name, QStringLiteral("山田,太郎"), kRefusedName},
        {QStringLiteral("\"山田"), FieldKind::Name, QStringLiteral("\"山田"), kRefusedName},
        {QStringLiteral("山田\t太郎"), FieldKind::Name, QStringLiteral("山田\t太郎"), kRefusedName},
        {QStringLiteral("𠮷田 一"), FieldKind::Name, QStringLiteral("𠮷田　一"), kRefusedName},
        {QStringLiteral("😀"), FieldKind::Name, QStringLiteral("😀"), kRefusedName},
    };
    for (const Case& c : cases) {
        const StoredField field = StoreField(c.typed, c.kind, QStringLiteral("3行目の氏名"));
        EXPECT_EQ(field.text, c.stored) << c.typed.toStdString();
        EXPECT_EQ(field.refusal, c.refusal) << c.typed.toStdString();
    }
}
