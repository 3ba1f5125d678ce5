// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/platform_start.h"

#include "io/number_text.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace quorvane {

namespace {

// Queues Qt's messages while the platform starts, and replaces the fatal one about the platform
// plugin with a single line on stderr and an immediate exit. The guard's constructor installs
// hold_message(), which fills the queue; release() puts the earlier handler back and replays the
// queue through it. The handler, exit status and queue are shared by the whole process, so only
// one guard may be live at a time.
struct HeldMessage {
    QtMsgType type;
    // The strings are copied because the context's pointers need not outlast the handler call.
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

QtMessageHandler previous_handler = nullptr;
int no_display_status = 1;

QList<HeldMessage>& held_messages()
{
    static QList<HeldMessage> messages;
    return messages;
}

// The display Qt was asked to reach, as the user would name it: without a platform named, Qt
// tries each display the environment names.
QString display_named()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    QStringList displays;
    // With no platform named and both variables set, both displays are listed, as in "the X
    // display :0 or the Wayland display wayland-0"; with "xcb" named, just the first is.
    if ((platform.isEmpty() || platform.startsWith(u"xcb")) && qEnvironmentVariableIsSet("DISPLAY")) {
        displays << QStringLiteral("the X display ") + qEnvironmentVariable("DISPLAY");
    }
    if ((platform.isEmpty() || platform.startsWith(u"wayland")) && qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        displays << QStringLiteral("the Wayland display ") + qEnvironmentVariable("WAYLAND_DISPLAY");
    }
    return displays.isEmpty() ? QStringLiteral("the display of the \"%1\" platform").arg(platform)
                              : displays.join(QStringLiteral(" or "));
}

void hold_message(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Qt's fatal message when no platform plugin starts: "…no Qt platform plugin could be
    // initialized…". Every warning before it (the X connection, the plugin) says the same.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        const QByteArray line = (QStringLiteral("quorvane: ") +
                                 no_display_message(QStringLiteral("cannot connect to ") + display_named()) +
                                 u'\n')
                                    .toLocal8Bit();
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
        // _Exit() runs no destructors or exit handlers and need not flush stdio, hence the flush
        // before it.
        std::_Exit(no_display_status);  // nothing is open yet that needs closing
    }
    // Other fatal messages go on at once: Qt aborts after the handler returns, so a queued one
    // would never be seen.
    if (type == QtFatalMsg) {
        previous_handler(type, context, text);
        return;
    }
    held_messages().push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

QString no_display_message(const QString& reason)
{
    const QString why = reason.isEmpty() ? QString() : escape_controls(reason) + QStringLiteral("; ");
    return QStringLiteral("no display: ") + why +
           QStringLiteral("run it under a desktop session, or use --render/--export-csv/--metrics");
}

PlatformStartGuard::PlatformStartGuard(int exit_status)
{
    // Set before the handler is installed, since hold_message() may need it from the first message
    // on.
    no_display_status = exit_status;
    previous_handler = qInstallMessageHandler(hold_message);
}

PlatformStartGuard::~PlatformStartGuard()
{
    release();
}

void PlatformStartGuard::release()
{
    // Makes a second call do nothing, so the destructor can follow an explicit release().
    if (!held) {
        return;
    }
    held = false;
    qInstallMessageHandler(previous_handler);
    // The earlier handler is already back, so a message raised during the replay is not queued
    // again; the exchange leaves the queue empty.
    for (const HeldMessage& message : std::exchange(held_messages(), {})) {
        const QMessageLogContext context(message.file.isNull() ? nullptr : message.file.constData(), message.line,
                                         message.function.isNull() ? nullptr : message.function.constData(),
                                         message.category.isNull() ? nullptr : message.category.constData());
        previous_handler(message.type, context, message.text);
    }
}

}  // namespace quorvane
