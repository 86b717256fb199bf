// SPDX-License-Identifier: MIT
// The form description: how its text is read, and every way a description can fail to build the
// window, each a small change to the program's own description.
#include <QTest>

#include "platform/FormReader.h"
#include "tests/ui/UiTestSupport.h"

using namespace tolvarix;

namespace {

// A form class whose description is not among the resources.
constexpr TFormClass kMissingFormClass{"TMissingForm", {}, {}};
// Nothing but its class description is given to the base, so building it gets no further than
// looking up the description, which fails with EResNotFound. That gives the last test a form whose
// building fails without an altered text.
struct TMissingForm : TForm {
  explicit TMissingForm(TComponent* owner) : TForm(owner, kMissingFormClass) {}
};

}  // namespace

// No init or cleanup runs between these tests: each makes and frees the forms it needs. The window
// tests use the global Application, so an application object has to exist before they run.
class FormDescriptionTest : public QObject {
  Q_OBJECT

 private slots:
  void readsObjectsPropertiesAndValues() {
    // The first two lines end in CR LF and the rest in LF alone, so both endings have to be read,
    // and a CR must not end up in a name or class name.
    const TFormObject root = ParseFormText(
        "// a comment\r\n"
        "object Outer: TOuter\r\n"
        "  Number = -16\n"
        "  Text = 'it''s \xC2\xB5m'\n"
        "\n"
        "  Font.Style = [fsBold, fsItalic]\n"
        "  Empty = []\n"
        "  Choice = poScreenCenter\n"
        "  object Inner: TInner\n"
        "    OnClick = InnerClick\n"
        "  end\n"
        "end\n",
        "TEST");
    QCOMPARE(root.name, std::string("Outer"));
    QCOMPARE(root.className, std::string("TOuter"));
    QCOMPARE(root.line, 2);
    // Number, Text, Font.Style, Empty and Choice. OnClick belongs to the inner object and must not
    // be counted here.
    QCOMPARE(root.properties.size(), std::size_t{5});
    QCOMPARE(root.properties[0].value.integer, std::int64_t{-16});
    // The doubled quote stands for one quote, and the two bytes of the micro sign come through
    // unchanged.
    QCOMPARE(root.properties[1].value.text, std::string("it's \xC2\xB5m"));
    QCOMPARE(root.properties[2].name, std::string("Font.Style"));
    QCOMPARE(root.properties[2].value.items, (std::vector<std::string>{"fsBold", "fsItalic"}));
    QCOMPARE(root.properties[3].value.kind, TPropertyValue::Kind::kSet);
    QVERIFY(root.properties[3].value.items.empty());
    QCOMPARE(root.properties[4].value.kind, TPropertyValue::Kind::kIdentifier);
    // The blank line counts too: comment 1, object 2, Number 3, Text 4, blank 5, Font.Style 6,
    // Empty 7, Choice 8.
    QCOMPARE(root.properties[4].line, 8);
    QCOMPARE(root.children.size(), std::size_t{1});
    // A handler's name is an identifier, and its spelling is found in the same text member as a
    // string's.
    QCOMPARE(root.children[0].properties[0].value.text, std::string("InnerClick"));
  }

  // An integer value: the bounds ReadInteger allows, one past each, signs, leading zeros, the
  // 64 bits the text is read into and one past them, and the texts that are no integer.
  void integerValuesAreReadWithinTheirBounds_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("integer");
    QTest::addColumn<QString>("error");  // empty when the value reads as `integer`
    // The two messages tell the failures apart: this one is for a value that was read but is of
    // another kind or out of bounds, the next for text that cannot be read as a 64-bit number at
    // all.
    const QString bad = QStringLiteral("line 2: Width takes an integer");
    const QString notAnInteger = QStringLiteral("line 2: not an integer");
    QTest::newRow("the largest") << "1000000" << 1000000 << "";
    QTest::newRow("one past the largest") << "1000001" << 0 << bad;
    QTest::newRow("the smallest") << "-1000000" << -1000000 << "";
    QTest::newRow("one past the smallest") << "-1000001" << 0 << bad;
    QTest::newRow("zero") << "0" << 0 << "";
    QTest::newRow("negative zero") << "-0" << 0 << "";
    // The bounds apply to the value and not to the count of digits: ten digits here still give
    // -1000000.
    QTest::newRow("leading zeros") << "-0001000000" << -1000000 << "";
    QTest::newRow("blanks after it") << "12 \t" << 12 << "";
    // This still fits 64 bits, so the complaint is about the range; one more, in the next row, no
    // longer fits and the message changes.
    QTest::newRow("the largest of 64 bits") << "9223372036854775807" << 0 << bad;
    QTest::newRow("one past 64 bits") << "9223372036854775808" << 0 << notAnInteger;
    QTest::newRow("the smallest of 64 bits") << "-9223372036854775808" << 0 << bad;
    QTest::newRow("one below 64 bits") << "-9223372036854775809" << 0 << notAnInteger;
    QTest::newRow("a sign alone") << "-" << 0 << notAnInteger;
    QTest::newRow("two signs") << "--1" << 0 << notAnInteger;
    // Only a minus can begin a number. A plus begins no value, so the complaint is about a missing
    // name.
    QTest::newRow("a plus sign") << "+1" << 0 << "line 2: a name expected";
    QTest::newRow("a letter after the digits") << "12a" << 0 << notAnInteger;
    QTest::newRow("an underscore after the digits") << "12_" << 0 << notAnInteger;
    QTest::newRow("an exponent") << "1e3" << 0 << notAnInteger;
    QTest::newRow("hexadecimal") << "0x10" << 0 << notAnInteger;
    // The 1 is taken as a complete integer, and what is left on the line is then refused.
    QTest::newRow("a fraction") << "1.5" << 0 << "line 2: unexpected text '.5'";
    QTest::newRow("a string") << "'12'" << 0 << bad;
    QTest::newRow("an identifier") << "Twelve" << 0 << bad;
    QTest::newRow("a set") << "[1]" << 0 << "line 2: a name expected";
  }

  void integerValuesAreReadWithinTheirBounds() {
    QFETCH(QString, value);
    QFETCH(int, integer);
    QFETCH(QString, error);
    const std::string text = "object Outer: TOuter\n  Width = " + value.toStdString() + "\nend\n";
    // Reading the text and taking the integer are both inside the try, as a row's error may come
    // from either step.
    try {
      const TFormObject root = ParseFormText(text, "TEST");
      QCOMPARE(root.properties.size(), std::size_t{1});
      const int read = ReadInteger(root.properties[0]);
      // Reached only when nothing was thrown, so a row that expects an error fails here and shows
      // the number it got instead.
      QVERIFY2(error.isEmpty(), qPrintable("read as " + QString::number(read)));
      QCOMPARE(read, integer);
    } catch (const EReadError& e) {
      // This has to come before the comparison of messages: every text contains the empty string,
      // so a row that expects a number would otherwise pass on an error.
      QVERIFY2(!error.isEmpty(), std::string(e.Message()).c_str());
      QVERIFY2(QString::fromStdString(std::string(e.Message())).contains(error),
               std::string(e.Message()).c_str());
    }
  }

  void theProgramsDescriptionBuildsTheWindow() {
    TWinForm form(Application);
    form.ReadForm();
    QCOMPARE(form.Name(), std::string("WinForm"));
    // The members are dereferenced below, so a missing control has to end the test here.
    QVERIFY(form.CalcEdit && form.ButtonBar && form.toMM && form.toINCH && form.toMIL &&
            form.toMICRON);
    // The cast gives both sides of the comparison the same pointer type.
    QCOMPARE(form.ActiveControl(), static_cast<TWinControl*>(form.CalcEdit));
    QCOMPARE(form.CalcEdit->Text(), std::string("0"));
    QCOMPARE(form.toMICRON->Caption(), std::string("\xC2\xB5m"));
    QVERIFY(form.toINCH->Down() && !form.toMM->Down() && !form.toMIL->Down() &&
            !form.toMICRON->Down());
    // Set handlers show that the names in the description were matched to methods of the form.
    QVERIFY(form.CalcEdit->OnKeyPress && form.toMM->OnClick);
  }

  void aDescriptionThatCannotBeReadBuildsNothing_data() {
    QTest::addColumn<QString>("from");  // a piece of the program's description...
    QTest::addColumn<QString>("to");    // ...replaced by this
    QTest::addColumn<QString>("error");
    QTest::newRow("no text") << "*"
                             << ""
                             << "Error reading TWINFORM, line 0: no object";
    QTest::newRow("another class") << "WinForm: TWinForm"
                                   << "WinForm: TForm"
                                   << "line 2: the object is a TForm, not a TWinForm";
    QTest::newRow("unknown property") << "  Scaled = False"
                                      << "  Scaled = False\n  Colour = 1"
                                      << "line 20: property Colour does not exist";
    QTest::newRow("a string for a number") << "ClientWidth = 225"
                                           << "ClientWidth = '225'"
                                           << "line 8: ClientWidth takes an integer";
    // 1000001 fits 64 bits and fails on the bound; the twenty digits of the next row do not fit
    // and fail earlier, with the other message.
    QTest::newRow("a number past the largest") << "ClientWidth = 225"
                                               << "ClientWidth = 1000001"
                                               << "line 8: ClientWidth takes an integer";
    QTest::newRow("a number past 64 bits") << "ClientWidth = 225"
                                           << "ClientWidth = 99999999999999999999"
                                           << "line 8: not an integer";
    QTest::newRow("a number with a letter") << "ClientWidth = 225"
                                            << "ClientWidth = 225px"
                                            << "line 8: not an integer";
    QTest::newRow("an unknown setting") << "FormStyle = fsStayOnTop"
                                        << "FormStyle = fsMDIForm"
                                        << "FormStyle takes one of fsNormal, fsStayOnTop";
    // One unknown item spoils the whole set, even though fsBold beside it is valid.
    QTest::newRow("a set with an unknown item") << "Font.Style = [fsBold]"
                                                << "Font.Style = [fsNope, fsBold]"
                                                << "Font.Style takes a set";
    QTest::newRow("unknown class") << "toMIL: TToolButton"
                                   << "toMIL: TSpeedButton"
                                   << "unknown class TSpeedButton";
    QTest::newRow("no such handler") << "OnClick = toMILClick"
                                     << "OnClick = toMILPress"
                                     << "no method for OnClick";
    QTest::newRow("a handler of another kind") << "OnKeyPress = CalcEditKeyPress"
                                               << "OnKeyPress = toMMClick"
                                               << "toMMClick is not a key handler";
    // The renamed button is itself valid; the error comes from the form, which finds no component
    // for its toMIL.
    QTest::newRow("a control missing") << "object toMIL: TToolButton"
                                       << "object toMIX: TToolButton"
                                       << "the form needs a component toMIL of its class";
    // TEdit is a known class, so the failure shows only at a property of the tool bar that an edit
    // field lacks.
    QTest::newRow("a control of another class") << "object ButtonBar: TToolBar"
                                                << "object ButtonBar: TEdit"
                                                << "property Align does not exist";
    QTest::newRow("a control twice") << "object toMIL: TToolButton"
                                     << "object toMM: TToolButton"
                                     << "a second toMM";
    QTest::newRow("unterminated string") << "Caption = 'Tolvarix'"
                                         << "Caption = 'Tolvarix"
                                         << "line 6: unterminated string";
    // With one end fewer, the last one closes the inner object and the form is left open.
    QTest::newRow("no end") << "\n  end\nend"
                            << "\nend"
                            << "'end' missing for object WinForm";
    QTest::newRow("text after the end") << "\n  end\nend"
                                        << "\n  end\nend\nend"
                                        << "text after the end of the object";
    QTest::newRow("an unknown active control") << "ActiveControl = CalcEdit"
                                               << "ActiveControl = Calc"
                                               << "no component named Calc";
    // Unlike Calc in the row before, toMM exists, so the name is found and the refusal is about
    // the focus.
    QTest::newRow("an active control that takes no focus")
        << "ActiveControl = CalcEdit"
        << "ActiveControl = toMM"
        << "Error reading TWINFORM, line 20: toMM cannot take the focus";
    QTest::newRow("an icon not there") << "Icon = 'MAINICON'"
                                       << "Icon = 'NOICON'"
                                       << "Resource NOICON not found";
    // Wrap is only used as a place inside the button: its last occurrence lies in toMIL, so the
    // edit field is nested there.
    QTest::newRow("controls in a button") << "      Wrap = True"
                                          << "      object X: TEdit\n      end"
                                          << "toMIL cannot hold controls";
  }

  void aDescriptionThatCannotBeReadBuildsNothing() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, error);
    QString text = QString::fromStdString(LoadResourceText("TWINFORM"));
    if (from == QStringLiteral("*")) {
      text = to;
    } else {
      // A row whose piece is no longer in the description fails by naming that piece, since
      // lastIndexOf would give -1 below.
      QVERIFY2(text.contains(from), qPrintable(from));
      // Only the last occurrence is replaced, so a piece that occurs more than once changes in one
      // place.
      text.replace(text.lastIndexOf(from), from.size(), to);
    }
    // Read after the catch, which the analyzer does not follow.
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores)
    const std::size_t before = Application->Components().size();
    // Declared outside the try so that it can be deleted after the catch. It stays null if the
    // constructor throws, and deleting null does nothing; if ReadForm throws, it holds the partly
    // built form.
    TWinForm* form = nullptr;
    try {
      form = new TWinForm(Application);
      form->ReadForm(text.toStdString());
      QFAIL("the description was read");
    } catch (const Exception& e) {
      QVERIFY2(QString::fromStdString(std::string(e.Message())).contains(error),
               std::string(e.Message()).c_str());
      // The catch takes the whole Exception family, so this narrows it to the two kinds a bad
      // description may raise; the missing icon is the case for EResNotFound.
      QVERIFY(dynamic_cast<const EReadError*>(&e) || dynamic_cast<const EResNotFound*>(&e));
    }
    delete form;
    // The failed form must leave no component behind in the application that owned it.
    QCOMPARE(Application->Components().size(), before);
  }

  // The description's sizes on a screen of another resolution, rounded as MulDiv(value, dpi, 96):
  // to the nearest pixel, halves away from zero, font heights (negative) alike.
  void designSizesScaleToTheScreensResolution_data() {
    QTest::addColumn<int>("design");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("scaled");
    QTest::newRow("width at 96") << 225 << 96 << 225;
    QTest::newRow("font height at 96") << -16 << 96 << -16;
    QTest::newRow("width at 120") << 225 << 120 << 281;              // 281.25
    // 58 * 120 / 96 = 72.5. Rounding halves to the even number would give 72, so this row and the
    // next one tell the two rules apart.
    QTest::newRow("height at 120, a half") << 58 << 120 << 73;       // 72.5
    QTest::newRow("margin at 120, a half") << 2 << 120 << 3;         // 2.5
    // Cutting off the fraction would give -13.
    QTest::newRow("font height at 120") << -11 << 120 << -14;        // -13.75
    // Adding a half and rounding down would give -7, so negative halves have to be treated by
    // sign.
    QTest::newRow("font height at 144, a half") << -5 << 144 << -8;  // -7.5
    QTest::newRow("width at 144, a half") << 225 << 144 << 338;      // 337.5
    QTest::newRow("height at 192") << 58 << 192 << 116;
    QTest::newRow("width at 168") << 225 << 168 << 394;  // 393.75
  }

  void designSizesScaleToTheScreensResolution() {
    QFETCH(int, design);
    QFETCH(int, dpi);
    QFETCH(int, scaled);
    QCOMPARE(ScaleToDpi(design, dpi), scaled);
  }

  void createFormLeavesTheReferenceNullWhenTheBuildingFails() {
    // The test object's own address serves merely as a value that is not null; it is never used as
    // a form. Starting from null, the check after the call would prove nothing.
    TMissingForm* form = reinterpret_cast<TMissingForm*>(this);  // not null before the call
    QVERIFY_THROWS_EXCEPTION(EResNotFound, Application->CreateForm(form));
    QCOMPARE(form, nullptr);
    // The failed form must not stay behind as main form. This also needs that no earlier test left
    // one, which holds as the test program runs this class first.
    QCOMPARE(Application->MainForm(), nullptr);
  }
};

// The caller owns the object; the test program deletes it after running it.
QObject* NewFormDescriptionTest() {
  return new FormDescriptionTest;
}

#include "FormDescriptionTest.moc"
