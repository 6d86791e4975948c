// Takes two pages into the scan kept in the folder given, says so on standard output, and then
// waits to be killed: a scan cut short as by a crash.
#include "scan/pageflattener.h"
#include "scan/scandocument.h"
#include "tests/support/deskscene.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    ScanDocument document(QString::fromLocal8Bit(argv[1]), QStringLiteral("eng"));
    const QSizeF papers[2] = {{210, 297}, {215.9, 279.4}};
    for (const QSizeF &paper : papers) {
        const QImage printed = DeskScene::printedPage(paper, PageFlattener::dotsPerInch);
        const QPolygonF corners({QPointF(0, 0), QPointF(printed.width() - 1, 0),
                                 QPointF(printed.width() - 1, printed.height() - 1),
                                 QPointF(0, printed.height() - 1)});
        if (!document.addPage(
                PageFlattener::scan(printed, corners, true, PageFlattener::LookDocument)))
            return 1;
    }
    std::printf("kept %d\n", document.pageCount());
    std::fflush(stdout);
    return QApplication::exec();
}
