#include "common/storedfield.h"

#include <gtest/gtest.h>

using namespace tavor;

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
        {QStringLiteral("青葉 中学校"), false},   // ASCII blank
        {QStringLiteral("a,b"), false},
        {QStringLiteral("\"quoted"), false},
        {QStringLiteral("tab\there"), false},
        {QStringLiteral(" lead"), false},
        {QStringLiteral("trail "), false},
        {QString(QChar(0)) + "x", false},
        {QStringLiteral("😀"), false},            // not in CP932: would be written as ?
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadsBackAsField(c.value, Encoding::Ansi), c.ok) << c.value.toStdString();
    EXPECT_TRUE(ReadsBackAsField(QStringLiteral("😀"), Encoding::Utf8));
    EXPECT_FALSE(ReadsBackAsField(QStringLiteral("😀"), Encoding::None));
}
