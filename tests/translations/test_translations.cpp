#include "app/config.h"
#include "app/startup.h"
#include "mainwindow/mainwindow.h"
#include "toolwindows/abouttoolwindow.h"
#include "toolwindows/colortoolwindow.h"
#include "toolwindows/effecttoolwindow.h"
#include "toolwindows/fillbackgroundtoolwindow.h"
#include "toolwindows/masktoolwindow.h"
#include "toolwindows/scantoolwindow.h"
#include "toolwindows/settingstoolwindow.h"
#include "toolwindows/texttoolwindow.h"
#include "tests/support/testenvironment.h"
#include "widgets/panel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

struct SourceText
{
    QString context;
    QString source;
};

// The messages of a .ts file, with the "type" attribute of each translation.
struct TsMessage
{
    SourceText text;
    QString type;
};

QVector<TsMessage> readTs(const QString &path, QString *error)
{
    QVector<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + path;
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            message = TsMessage();
            message.text.context = context;
        } else if (xml.name() == QLatin1String("source")) {
            message.text.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            xml.skipCurrentElement();
            messages << message;
        }
    }
    if (xml.hasError())
        *error = path + QStringLiteral(": ") + xml.errorString();
    return messages;
}

const QStringList translatedLanguages = {
    QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("fr"),
    QStringLiteral("ja"), QStringLiteral("ru"), QStringLiteral("zh-tw"),
};

// The placeholders (%1, %2, ...) of a text, sorted.
QStringList placeholders(const QString &text)
{
    QStringList found;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("%\\d")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    found.sort();
    return found;
}

const int panelTitleArrowWidth = 18;

// The width a text takes in a font: its longest line.
int textWidth(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    return width;
}

// Every text of a window that is wider than its room: a button's caption wider
// than the button (the program centres it and would cut both ends), a label
// that runs into the next widget to its right on its line (the widgets beside
// its middle), past its own width or past the window's edge, and a combo box
// entry wider than the combo's text field. Widgets are placed at fixed
// positions, so a translation that is too long never moves anything; it only
// overlaps or is cut off.
QStringList overflows(QWidget *window, const QString &name, bool checkComboEntries)
{
    QStringList faults;
    const auto fault = [&](const QString &text, int needed, int room) {
        faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                      .arg(name, text)
                      .arg(needed)
                      .arg(room);
    };
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (button->text().isEmpty())
                continue;
            // A group title of the panel shares its button with the fold arrow, drawn
            // in the last 18 px; the centred caption keeps clear of it on both sides.
            const int room = qobject_cast<Panel *>(button->parentWidget())
                                 ? button->width() - 2 * panelTitleArrowWidth
                                 : button->width();
            const int needed = textWidth(button->font(), button->text());
            if (needed > room)
                fault(button->text(), needed, room);
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            if (label->text().isEmpty())
                continue;
            const QRect box(label->mapTo(window, QPoint(0, 0)), label->size());
            const int start = box.x() + label->contentsRect().x();
            int end = std::min(window->width(), box.x() + label->contentsRect().right() + 1);
            for (QWidget *other : widgets) {
                if (other == label || !other->isVisibleTo(window) || other->isAncestorOf(label))
                    continue;
                const QRect otherBox(other->mapTo(window, QPoint(0, 0)), other->size());
                if (otherBox.x() > box.x() && otherBox.top() <= box.center().y() &&
                    otherBox.bottom() >= box.center().y())
                    end = std::min(end, otherBox.x());
            }
            const int needed = textWidth(label->font(), label->text());
            if (start + needed > end)
                fault(label->text(), needed, end - start);
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            if (!checkComboEntries)
                continue;
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            const int room = combo->style()
                                 ->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, combo)
                                 .width();
            for (int i = 0; i < combo->count(); ++i) {
                const int needed = textWidth(combo->font(), combo->itemText(i));
                if (needed > room)
                    fault(combo->itemText(i), needed, room);
            }
        }
    }
    return faults;
}

// Lets a window that was just shown get its polish, sizes and first paint.
void settle(QWidget *window)
{
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
}

// Keeps a picture of a translated window beside the test, for a person to look
// at.
void keepRender(QWidget *window, const QString &language, const QString &name)
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/renders"));
    folder.mkpath(QStringLiteral("."));
    window->grab().save(folder.filePath(QStringLiteral("%1-%2.png").arg(language, name)));
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lupdateSeesTheWindows_data();
    void lupdateSeesTheWindows();
    void everyTextTranslated_data();
    void everyTextTranslated();
    void englishTranslatesOnlyTheAboutTitle();
    void tsFilesFinished_data();
    void tsFilesFinished();
    void localeTablePicksTheFiles_data();
    void localeTablePicksTheFiles();
    void textsFitTheirRoom_data();
    void textsFitTheirRoom();

private:
    // What lupdate finds in the program's sources now.
    QVector<SourceText> sourceTexts;
};

void TestTranslations::initTestCase()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString tsPath = scratch.filePath(QStringLiteral("sources.ts"));
    QStringList arguments = {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                             QStringLiteral("none"), QStringLiteral("-I"),
                             QStringLiteral(TAVOLUX_ROOT)};
    arguments << QStringLiteral(TRANSLATED_FOLDERS).split(QLatin1Char('|'));
    arguments << QStringLiteral("-ts") << tsPath;
    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(TAVOLUX_ROOT));
    lupdate.start(QStringLiteral(LUPDATE_PATH), arguments);
    QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAllStandardError().constData());
    QString error;
    for (const TsMessage &message : readTs(tsPath, &error))
        sourceTexts << message.text;
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestTranslations::lupdateSeesTheWindows_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::newRow("about title") << "AboutToolWindow"
                                 << "QUILLON_About";
    QTest::newRow("effect title") << "EffectToolWindow"
                                  << "Color Effect";
    QTest::newRow("mask title") << "MaskToolWindow"
                                << "Effect";
    QTest::newRow("settings label") << "SettingsToolWindow"
                                    << "RecordingSave";
    QTest::newRow("settings unit") << "SettingsToolWindow"
                                   << "hr";
    QTest::newRow("text colour") << "TextToolWindow"
                                 << "Color";
    QTest::newRow("mode button") << "MainWindow"
                                 << "Drawing Board";
    QTest::newRow("message") << "MainWindow"
                             << "Please select a folder first.";
    QTest::newRow("drawing tool title") << "QObject"
                                        << "Eraser";
    QTest::newRow("background window title") << "MainWindow"
                                             << "Background Color";
}

// Catches a source scan that misses a folder or files a window's texts under
// another context, which would leave that window untranslated while every other
// check passes.
void TestTranslations::lupdateSeesTheWindows()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    const bool found =
        std::any_of(sourceTexts.cbegin(), sourceTexts.cend(), [&](const SourceText &text) {
            return text.context == context && text.source == source;
        });
    QVERIFY2(found, qPrintable(QStringLiteral("%1 \"%2\" not found").arg(context, source)));
}

void TestTranslations::everyTextTranslated_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : translatedLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

// Catches a text added to the code but not to a translation, an empty or
// dropped translation, and a translation that lost or invented a placeholder.
void TestTranslations::everyTextTranslated()
{
    QFETCH(QString, language);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("Orbiq_%1.qm").arg(language),
                            QStringLiteral(":/translations")));
    QStringList faults;
    for (const SourceText &text : sourceTexts) {
        const QString translation =
            translator.translate(qPrintable(text.context), qPrintable(text.source));
        if (translation.isEmpty())
            faults << QStringLiteral("%1 \"%2\": no translation").arg(text.context, text.source);
        else if (placeholders(translation) != placeholders(text.source))
            faults << QStringLiteral("%1 \"%2\": placeholders differ in \"%3\"")
                          .arg(text.context, text.source, translation);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// English shows the source texts; only the about window's title key reads
// otherwise.
void TestTranslations::englishTranslatesOnlyTheAboutTitle()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("Orbiq_en.qm"), QStringLiteral(":/translations")));
    QCOMPARE(translator.translate("AboutToolWindow", "QUILLON_About"), QStringLiteral("About"));
    QStringList faults;
    for (const SourceText &text : sourceTexts) {
        if (text.context == QLatin1String("AboutToolWindow") &&
            text.source == QLatin1String("QUILLON_About"))
            continue;
        const QString translation =
            translator.translate(qPrintable(text.context), qPrintable(text.source));
        if (!translation.isEmpty())
            faults << QStringLiteral("%1 \"%2\" becomes \"%3\"")
                          .arg(text.context, text.source, translation);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestTranslations::tsFilesFinished_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : translatedLanguages + QStringList{QStringLiteral("en")})
        QTest::newRow(qPrintable(language)) << language;
}

// The committed files are what a translator opens: nothing in them may be left
// unfinished or kept only as an obsolete entry.
void TestTranslations::tsFilesFinished()
{
    QFETCH(QString, language);
    QString error;
    const QVector<TsMessage> messages = readTs(
        QStringLiteral(TAVOLUX_ROOT "/resources/translations/Orbiq_%1.ts").arg(language), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList faults;
    for (const TsMessage &message : messages) {
        if (!message.type.isEmpty())
            faults << QStringLiteral("%1 \"%2\" is %3")
                          .arg(message.text.context, message.text.source, message.type);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestTranslations::localeTablePicksTheFiles_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("aboutTitle");
    QTest::newRow("de_DE") << "de_DE"
                           << "Über Tavolux";
    QTest::newRow("es_ES") << "es_ES"
                           << "Acerca de Tavolux";
    QTest::newRow("fr_FR") << "fr_FR"
                           << "À propos de Tavolux";
    QTest::newRow("ja_JP") << "ja_JP"
                           << "Tavolux について";
    QTest::newRow("ru_RU") << "ru_RU"
                           << "О программе Tavolux";
    QTest::newRow("zh_TW") << "zh_TW"
                           << "關於 Tavolux";
    QTest::newRow("en_US") << "en_US"
                           << "About";
    QTest::newRow("de_AT is English") << "de_AT"
                                      << "About";
    QTest::newRow("zh_CN is English") << "zh_CN"
                                      << "About";
}

// The file the locale table names for a locale is compiled in and is that
// language.
void TestTranslations::localeTablePicksTheFiles()
{
    QFETCH(QString, locale);
    QFETCH(QString, aboutTitle);
    QTranslator translator;
    QVERIFY(translator.load(translationFileForLocale(locale), QStringLiteral(":/translations")));
    QCOMPARE(translator.translate("AboutToolWindow", "QUILLON_About"), aboutTitle);
}

void TestTranslations::textsFitTheirRoom_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    QTest::newRow("de") << "de"
                        << "de_DE";
    QTest::newRow("en") << "en"
                        << "en_US";
    QTest::newRow("es") << "es"
                        << "es_ES";
    QTest::newRow("fr") << "fr"
                        << "fr_FR";
    QTest::newRow("ja") << "ja"
                        << "ja_JP";
    QTest::newRow("ru") << "ru"
                        << "ru_RU";
    QTest::newRow("zh-tw") << "zh-tw"
                           << "zh_TW";
}

// The main window with its mode buttons and panel, and every popup it opens,
// built in each language: no text may be wider than the fixed room it is drawn
// in. The settings window reads the stored language (Japanese and Russian label
// the recording folder differently), so the language of the run is stored
// first.
void TestTranslations::textsFitTheirRoom()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("Orbiq_%1.qm").arg(language),
                            QStringLiteral(":/translations")));
    QCoreApplication::installTranslator(&translator);
    Config::setLanguage(locale);

    QStringList faults;
    {
        MainWindow window;
        window.show();
        settle(&window);
        faults << overflows(&window, QStringLiteral("main window"), true);
        keepRender(&window, language, QStringLiteral("main"));

        // Each popup as the main window opens it, with the texts it passes in: the drawing
        // tools' titles in QObject, the row labels in MainWindow.
        const auto mainText = [](const char *text) {
            return QCoreApplication::translate("MainWindow", text);
        };
        const auto toolTitle = [](const char *text) {
            return QCoreApplication::translate("QObject", text);
        };
        const QString lineWidth = mainText("Line Width");
        const QString lineColor = mainText("Line Color");
        const QString fillColor = mainText("Fill Color");
        const QList<QPair<QString, std::function<ToolWindow *()>>> popups = {
            {"line",
             [&] {
                 return new ColorToolWindow(window.lineButton, &window, toolTitle("Line"),
                                            lineWidth, lineColor, QString());
             }},
            {"rectangle",
             [&] {
                 return new ColorToolWindow(window.rectangleButton, &window, toolTitle("Rectangle"),
                                            lineWidth, lineColor, fillColor);
             }},
            {"freehand",
             [&] {
                 return new ColorToolWindow(window.freehandButton, &window, toolTitle("Freehand"),
                                            lineWidth, lineColor, QString());
             }},
            {"circle",
             [&] {
                 return new ColorToolWindow(window.circleButton, &window, toolTitle("Circle"),
                                            lineWidth, lineColor, fillColor);
             }},
            {"arrow",
             [&] {
                 return new ColorToolWindow(window.arrowButton, &window, toolTitle("Arrow"),
                                            lineWidth, lineColor, fillColor);
             }},
            {"triangle",
             [&] {
                 return new ColorToolWindow(window.triangleButton, &window, toolTitle("Triangle"),
                                            lineWidth, lineColor, fillColor);
             }},
            {"eraser",
             [&] {
                 return new ColorToolWindow(window.eraseButton, &window, toolTitle("Eraser"),
                                            mainText("Width"), QString(), QString());
             }},
            {"fill background",
             [&] {
                 return new FillBackgroundToolWindow(window.fillBackgroundButton, &window,
                                                     mainText("Background Color"), fillColor);
             }},
            {"text", [&] { return new TextToolWindow(window.textButton, &window); }},
            {"mask", [&] { return new MaskToolWindow(window.maskButton, &window); }},
            {"effect", [&] { return new EffectToolWindow(window.effectButton, &window); }},
            {"settings", [&] { return new SettingsToolWindow(window.settingsButton, &window); }},
            {"about",
             [&] { return new AboutToolWindow(window.aboutButton, &window, window.aboutImage); }},
            {"scan",
             [&] {
                 return new ScanToolWindow(window.scanButton, &window, window.scanDocument,
                                           PageFlattener::LookDocument, false);
             }},
        };
        for (const auto &popup : popups) {
            std::unique_ptr<ToolWindow> tool(popup.second());
            tool->show();
            settle(tool.get());
            // The text window's combo lists the system's font families, not translated texts.
            faults << overflows(tool.get(), popup.first, popup.first != QLatin1String("text"));
            keepRender(tool.get(), language, popup.first);
        }
    }
    QCoreApplication::removeTranslator(&translator);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

TAVOLUX_TEST_MAIN(TestTranslations)

#include "test_translations.moc"
