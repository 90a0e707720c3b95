// Drives the real program in tests: loaded with LD_PRELOAD into the built tracewellplus, it reads a
// script of user actions, does them with QTest on the program's own widgets, answers its message
// boxes, file dialogs and text entry window, and writes what it saw into a log. The program itself
// knows nothing of it. Environment: TW_DRIVER_SCRIPT (the script), TW_DRIVER_LOG (the log).
//
// Script lines (blank lines and lines starting with # are skipped):
//   answer TEXT          the next message box is answered with the button captioned TEXT
//   file PATH            the next file dialog chooses PATH
//   entry TEXT           the next text entry window gets TEXT and OK
//   trigger NAME         triggers the action with that object name (menu command or tool button)
//   press NAME           clicks the widget with that object name
//   click X Y            clicks the page canvas at (X, Y) pixels
//   drag X1 Y1 X2 Y2     drags on the page canvas
//   wait-message TEXT    waits until a message box whose text starts with TEXT has been answered
//   wait-text NAME TEXT  waits until the line edit with that object name shows TEXT
//   log-text NAME        logs the text of the line edit with that object name
//   log WORD             logs WORD and the time (tests wait for it)
//   sleep MS
// Log lines: "run<TAB>command", "done<TAB>command<TAB>UTC time", "message<TAB>title<TAB>text", "answered<TAB>button", "dialog<TAB>name",
// "text<TAB>name<TAB>text", "log<TAB>word<TAB>UTC time", "error<TAB>why"; a line break in a field is "\\n".
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <deque>

namespace {

class Driver {
public:
    Driver(QString script, QString log) : m_logPath(std::move(log))
    {
        QFile file(script);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
                const QString trimmed = line.trimmed();
                if (!trimmed.isEmpty() && !trimmed.startsWith(u'#'))
                    m_lines.push_back(trimmed);
            }
        }
        // The timers go with the application object; the driver lives as long as the process. Two
        // of them, because a timer does not fire again while its own slot runs: the script's is held
        // while a command waits in a modal window, and the other one answers that window.
        auto* steps = new QTimer(qApp);
        steps->setInterval(20);
        QObject::connect(steps, &QTimer::timeout, [this] { step(); });
        steps->start();
        auto* answers = new QTimer(qApp);
        answers->setInterval(20);
        QObject::connect(answers, &QTimer::timeout, [this] { handleModal(); });
        answers->start();
    }

private:
    // One line per event; line breaks inside a field are written as \n.
    void log(QStringList fields)
    {
        for (QString& field : fields)
            field.replace(u'\n', QStringLiteral("\\n"));
        QFile file(m_logPath);
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write(fields.join(u'\t').toUtf8() + '\n');
    }

    static QWidget* mainWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("Form1") && w->isVisible())
                return w;
        }
        return nullptr;
    }

    template <class T> static T* find(const QString& name)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == name)
                if (T* self = qobject_cast<T*>(top))
                    return self;
            if (T* child = top->findChild<T*>(name))
                return child;
        }
        return nullptr;
    }

    static QAction* findAction(const QString& name)
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QAction* a : top->findChildren<QAction*>(name))
                return a;
        }
        return nullptr;
    }

    // The script goes one command at a time; a command
    // that opens a modal window waits inside it while the answers come from handleModal(), so the
    // answers it needs are queued before it.
    void step()
    {
        if (m_busy)
            return;
        if (m_sleepUntil.isValid() && QDateTime::currentDateTimeUtc() < m_sleepUntil)
            return;
        m_sleepUntil = {};
        if (!m_waitMessage.isEmpty()) {
            const bool seen = std::any_of(m_answeredTexts.cbegin(), m_answeredTexts.cend(),
                                          [this](const QString& text) { return text.startsWith(m_waitMessage); });
            if (!seen)
                return;
            m_waitMessage.clear();
        }
        if (!m_waitEdit.isEmpty()) {
            const QLineEdit* edit = find<QLineEdit>(m_waitEdit);
            if (!edit || edit->text() != m_waitEditText)
                return;
            m_waitEdit.clear();
        }
        if (m_lines.empty())
            return;
        const QString line = m_lines.front();
        // Until the main window is up, and while a window the program opened by itself (a question
        // at start-up, a warning from the background) blocks it, as for a user, only answers and
        // waiting go on.
        static const QStringList whileAsked{"answer", "file", "entry", "log", "sleep", "wait-message", "wait-text"};
        if ((!mainWindow() || QApplication::activeModalWidget()) && !whileAsked.contains(line.section(u' ', 0, 0)))
            return;
        m_lines.pop_front();
        m_busy = true;
        log({QStringLiteral("run"), line});
        run(line);
        log({QStringLiteral("done"), line, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)});
        m_busy = false;
    }

    void run(const QString& line)
    {
        const qsizetype space = line.indexOf(u' ');
        const QString command = space < 0 ? line : line.left(space);
        const QString rest = space < 0 ? QString() : line.mid(space + 1);
        const QStringList args = rest.split(u' ', Qt::SkipEmptyParts);
        QWidget* canvas = find<QWidget>(QStringLiteral("Picture2"));
        if (command == u"answer") {
            m_answers.push_back(rest);
        } else if (command == u"file") {
            m_files.push_back(rest);
        } else if (command == u"entry") {
            m_entries.push_back(rest);
        } else if (command == u"trigger") {
            if (QAction* a = findAction(rest))
                a->trigger();
            else
                log({QStringLiteral("error"), QStringLiteral("no action ") + rest});
        } else if (command == u"press") {
            if (QWidget* w = find<QWidget>(rest))
                QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            else
                log({QStringLiteral("error"), QStringLiteral("no widget ") + rest});
        } else if (command == u"click" && canvas && args.size() == 2) {
            QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(args[0].toInt(), args[1].toInt()));
        } else if (command == u"drag" && canvas && args.size() == 4) {
            const QPoint from(args[0].toInt(), args[1].toInt()), to(args[2].toInt(), args[3].toInt());
            QTest::mousePress(canvas, Qt::LeftButton, {}, from);
            QTest::mouseMove(canvas, (from + to) / 2);
            QTest::mouseMove(canvas, to);
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        } else if (command == u"wait-message") {
            m_waitMessage = rest;
        } else if (command == u"wait-text" && !args.isEmpty()) {
            m_waitEdit = args.first();
            m_waitEditText = rest.section(u' ', 1);
        } else if (command == u"log-text") {
            QLineEdit* edit = find<QLineEdit>(rest);
            log({QStringLiteral("text"), rest, edit ? edit->text() : QStringLiteral("<none>")});
        } else if (command == u"log") {
            log({QStringLiteral("log"), rest, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)});
        } else if (command == u"sleep") {
            m_sleepUntil = QDateTime::currentDateTimeUtc().addMSecs(rest.toInt());
        } else {
            log({QStringLiteral("error"), QStringLiteral("cannot do ") + line});
        }
    }

    // Whatever modal window is up gets the answer queued for it; without one it waits.
    void handleModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal != m_seen) {
            m_seen = modal;
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                log({QStringLiteral("message"), box->windowTitle(), box->text()});
            else
                log({QStringLiteral("dialog"), modal->objectName()});
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (m_answers.empty())
                return;
            const QString wanted = m_answers.front();
            for (QAbstractButton* button : box->buttons()) {
                QString caption = button->text();
                caption.remove(u'&');
                if (caption.startsWith(wanted)) {
                    m_answers.pop_front();
                    log({QStringLiteral("answered"), wanted});
                    m_answeredTexts << box->text();
                    button->click();
                    return;
                }
            }
            return;
        }
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (m_files.empty())
                return;
            const QString name = m_files.front();
            m_files.pop_front();
            dialog->selectFile(name);
            // selectFile leaves the name field alone once it has the focus, which it gets at a
            // moment of its own: put the name there as typed, as a user would.
            if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                field->setText(name);
            // As the user's Enter on the name: the dialog checks and accepts it the way it does then.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return;
        }
        if (modal->objectName() == QLatin1String("frmInput")) {
            auto* input = modal->findChild<QPlainTextEdit*>(QStringLiteral("In_Text"));
            if (m_entries.empty() || !input)
                return;
            input->insertPlainText(m_entries.front());
            m_entries.pop_front();
            QTest::keyClick(input, Qt::Key_Return, Qt::ShiftModifier);
        }
    }

    QString m_logPath;
    std::deque<QString> m_lines;
    std::deque<QString> m_answers;
    std::deque<QString> m_files;
    std::deque<QString> m_entries;
    QStringList m_answeredTexts;
    QString m_waitMessage;
    QString m_waitEdit;
    QString m_waitEditText;
    QDateTime m_sleepUntil;
    QPointer<QWidget> m_seen;
    bool m_busy = false;
};

void startDriver()
{
    const QString script = qEnvironmentVariable("TW_DRIVER_SCRIPT");
    if (script.isEmpty())
        return;
    // The application object exists but its event loop does not run yet: start with the loop.
    QTimer::singleShot(0, qApp, [script] { new Driver(script, qEnvironmentVariable("TW_DRIVER_LOG")); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)
