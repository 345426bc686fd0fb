/*
 * Starts the sandbox server: the command line is parsed, the run's settings go into the sandbox's
 * shared state, the routes are installed and the port is opened on the loopback address. The pace
 * is in the state before installAll() runs, while the age-leagues flag is written after it.
 * Requests can be served only once app.exec() runs the event loop.
 */
#include "sandbox.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-sandbox"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sandbox stand-in of the Velmora service on 127.0.0.1"));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (default 8787)."),
                                  QStringLiteral("port"), QStringLiteral("8787"));
    parser.addOption(portOption);
    QCommandLineOption paceOption(QStringLiteral("pace"),
                                  QStringLiteral("Percent of the normal duration of the timed steps (default 100; the tests "
                                                 "play faster)."),
                                  QStringLiteral("percent"), QStringLiteral("100"));
    parser.addOption(paceOption);
    QCommandLineOption ageLeaguesOption(QStringLiteral("age-leagues"),
                                        QStringLiteral("Run the official age leagues in place of the league catalogue."));
    parser.addOption(ageLeaguesOption);
    parser.process(app);

    Sandbox sandbox;
    // toInt() gives 0 for text that is not a number, so "abc" and "0" both become 1, and 250
    // becomes 100. The option can shorten the timed steps but not stretch them.
    sandbox.state().insert(QStringLiteral("sandbox.pacePercent"), qBound(1, parser.value(paceOption).toInt(), 100));
    sandbox.installAll();
    if (parser.isSet(ageLeaguesOption))
        sandbox.state().insert(QStringLiteral("ratings.ageLeagues"), true);
    const quint16 wanted = parser.value(portOption).toUShort();
    const quint16 port = sandbox.listen(QHostAddress::LocalHost, wanted);
    // listen() reports failure as port 0; the exit code 1 lets a calling script notice it.
    if (port == 0) {
        QTextStream(stderr) << "velmora-sandbox: cannot listen on 127.0.0.1:" << wanted << Qt::endl;
        return 1;
    }
    sandbox.log(QStringLiteral("listening on http://127.0.0.1:%1").arg(port));
    return app.exec();
}
