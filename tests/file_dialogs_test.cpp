// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's dialogs driven as a user drives them: what each one suggests after the last.
#include "app_fixture.h"
#include "window/file_actions.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace quorvane::testing {
namespace {

// Opens the File menu's dialogs for real and answers them from timers, since a modal dialog holds
// up the code that triggered it. The test opens a file through one trigger() call, then reads what
// Save Scenario suggests through a second one on the same window, so what the first call left
// behind shows in the second.
struct FileDialogsTest : AppFixture {
    QTemporaryDir folder;

    void SetUp() override { install_file_actions(*app); }

    QAction* action(const QString& name) const
    {
        for (QAction* action : app->file_menu()->actions()) {
            if (action->objectName() == name) return action;
        }
        return nullptr;
    }

    /// Triggers `action`; `answer` is called on each modal window as it opens, until one
    /// call returns false.
    void trigger(QAction* action, const std::function<bool(QWidget*)>& answer)
    {
        // Shared with the timer callbacks, because one may still be pending when trigger()
        // returns. Without the flag, a poll left over from Open would answer the Save dialog that
        // comes next.
        auto done = std::make_shared<bool>(false);
        // The function holds itself only weakly; a strong capture would be a cycle that never
        // frees it.
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [answer, done, weak = std::weak_ptr(poll)] {
            if (*done) return;
            QWidget* modal = QApplication::activeModalWidget();
            // No modal window yet means the dialog is still to open, so polling goes on.
            if (modal == nullptr || answer(modal)) {
                if (auto next = weak.lock()) QTimer::singleShot(10, *next);
            }
        };
        // Queued before the action fires, as trigger() may not return until the dialog is
        // answered.
        QTimer::singleShot(10, *poll);
        action->trigger();
        *done = true;
    }
};

// A file that failed to open is not what Save Scenario offers next; one that opened is.
TEST_F(FileDialogsTest, SaveScenarioSuggestsOnlyAFileThatOpened)
{
    ASSERT_NE(action(QStringLiteral("open_scenario")), nullptr);
    const QString broken = folder.filePath(QStringLiteral("broken1.json"));
    const QString good = folder.filePath(QStringLiteral("good.json"));
    // Opening for writing creates the file, and the temporary closes it at once, leaving zero
    // bytes.
    QFile(broken).open(QIODevice::WriteOnly);
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "quorvane-scenario", "version": 1, "mode": "second"})");
    file.close();

    const auto suggestion_after_opening = [this](const QString& path) {
        QString message;
        trigger(action(QStringLiteral("open_scenario")), [&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                dialog->selectFile(path);
                // Called by name because QFileDialog::accept is protected.
                QMetaObject::invokeMethod(dialog, "accept");
                return true;  // a message box may follow
            }
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                message = box->text();
                box->accept();
            }
            return false;
        });
        QString suggested;
        trigger(action(QStringLiteral("save_scenario")), [&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                // value(0) gives an empty string when nothing is selected, where indexing would be
                // out of bounds.
                suggested = dialog->selectedFiles().value(0);
                // Rejected so that reading the suggestion saves nothing.
                dialog->reject();
            }
            return false;
        });
        return std::make_pair(message, suggested);
    };

    // The failure runs first: were the good file opened before it, its path could be what Save
    // suggests here.
    const auto [error, after_failure] = suggestion_after_opening(broken);
    EXPECT_EQ(error, QStringLiteral("broken1.json: the file is empty; a scenario is one JSON object in UTF-8."));
    EXPECT_NE(after_failure, broken);
    const auto [no_error, after_success] = suggestion_after_opening(good);
    // An empty message means that no message box was answered.
    EXPECT_EQ(no_error, QString());
    EXPECT_EQ(after_success, good);
}

}  // namespace
}  // namespace quorvane::testing
