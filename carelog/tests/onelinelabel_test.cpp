// A label of one line of plain text must take the size QLabel gives the same
// label: a smaller one would cut its text, a larger one move the form.
#include "carelog/formkit.h"
#include "carelog/onelinelabel.h"

#include <QFrame>
#include <gtest/gtest.h>

namespace carelog {
namespace {

// The defaults match QLabel's own: margin 0, indent -1, no frame, left aligned and vertically
// centred. An invalid minimum means that no minimum is set.
struct LabelCase {
    const char* name;
    QString text;
    double scale = 1.0;
    bool bold = false;
    int margin = 0;
    int indent = -1;
    QFrame::Shape frame = QFrame::NoFrame;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QMargins contents{};
    QSize minimum{};
};

// Gives QLabel and OneLineLabel the same font, text and layout settings, so any difference in
// their size hints comes from the label class. The font is scaled from each label's own default
// font, so both start alike.
template <class Label>
void setUp(Label& label, const LabelCase& c)
{
    QFont font = scaledFont(label.font(), c.scale);
    font.setBold(c.bold);
    label.setFont(font);
    label.setText(c.text);
    label.setMargin(c.margin);
    label.setIndent(c.indent);
    label.setFrameShape(c.frame);
    label.setAlignment(c.alignment);
    label.setContentsMargins(c.contents);
    // Applied only when the case gives one, so the other cases keep the widget's default minimum.
    if (c.minimum.isValid())
        label.setMinimumSize(c.minimum);
}

TEST(OneLineLabelTest, MeasuresAsQLabelDoes)
{
    // The cases vary the text, including blanks, a tab and an ampersand. They also vary the
    // settings QLabel counts into its size: font, margin, indent, frame, alignment, contents
    // margins and minimum size.
    const LabelCase cases[] = {
        {"caption", QStringLiteral("来室時刻")},
        {"digits", QStringLiteral("0123")},
        {"latin and kana", QStringLiteral("ID：ａｂｃ　12-ｱｲｳ")},
        {"a blank at each end", QStringLiteral(" 山田　太郎 ")},
        {"a tab", QStringLiteral("1年\t2組")},
        {"an ampersand", QStringLiteral("保健&室")},
        {"bold, larger", QStringLiteral("2025年度"), 1.3, true},
        {"the clock's size", QStringLiteral("10:45"), 1.6, true},
        {"margin", QStringLiteral("３時限目"), 1.0, false, 4},
        {"indent", QStringLiteral("右寄せ"), 1.0, false, 0, 7, QFrame::NoFrame, Qt::AlignRight | Qt::AlignTop},
        {"frame without indent", QStringLiteral("枠あり"), 1.0, false, 0, -1, QFrame::Box},
        {"frame, centred", QStringLiteral("中央"), 1.0, false, 2, -1, QFrame::Panel, Qt::AlignCenter},
        {"contents margins", QStringLiteral("余白"), 1.0, false, 0, -1, QFrame::NoFrame,
         Qt::AlignLeft | Qt::AlignVCenter, QMargins(3, 1, 5, 2)},
        {"minimum size", QStringLiteral("短"), 1.0, false, 0, -1, QFrame::NoFrame, Qt::AlignLeft | Qt::AlignVCenter,
         {}, QSize(80, 30)},
    };
    for (const LabelCase& c : cases) {
        // Names the case in any failure output.
        SCOPED_TRACE(c.name);
        // Fresh labels for each case, so no size worked out for an earlier case carries over.
        QLabel plain;
        OneLineLabel label;
        setUp(plain, c);
        setUp(label, c);
        EXPECT_EQ(label.sizeHint(), plain.sizeHint());
        EXPECT_EQ(label.minimumSizeHint(), plain.minimumSizeHint());
    }
}

TEST(OneLineLabelTest, MeasuresAgainWhenTheTextOrFontChanges)
{
    // Each change is made to both labels before they are compared, so a size hint kept from before
    // a text or font change shows up as a mismatch.
    QLabel plain(QStringLiteral("1"));
    OneLineLabel label(QStringLiteral("1"));
    EXPECT_EQ(label.sizeHint(), plain.sizeHint());
    const QString longer = QStringLiteral("書類番号 0001 で登録しました。");
    plain.setText(longer);
    label.setText(longer);
    EXPECT_EQ(label.sizeHint(), plain.sizeHint());
    plain.setFont(scaledFont(plain.font(), 1.3));
    label.setFont(scaledFont(label.font(), 1.3));
    EXPECT_EQ(label.sizeHint(), plain.sizeHint());
    // Content that is not one line of plain text is left to QLabel.
    const QString twoLines = QStringLiteral("一行目\n二行目");
    plain.setText(twoLines);
    label.setText(twoLines);
    EXPECT_EQ(label.sizeHint(), plain.sizeHint());
}

} // namespace
} // namespace carelog
