// The core's codec and Qt's converter agree byte for byte: what a panel shows
// is what the journal and the table files write, and a text typed in a window
// is stored as Qt would encode it.
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include "model/win1252.h"
#include "ui/base/texto.h"

using namespace quelvard;

class PruebaWin1252 : public QObject {
    Q_OBJECT

private slots:
    // All 256 bytes, as Qt's converter decodes them.
    void decodificaComoQt() {
        QByteArray todos(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b) todos[b] = static_cast<char>(b);
        QStringDecoder qt("windows-1252");
        QVERIFY(qt.isValid());
        const QString deQt = qt.decode(todos);
        QVERIFY(!qt.hasError());
        QCOMPARE(deQt.size(), 256);
        for (int b = 0; b < 256; ++b) {
            const char32_t nuestro = caracterWin1252(static_cast<unsigned char>(b));
            QCOMPARE(static_cast<unsigned>(nuestro), static_cast<unsigned>(deQt.at(b).unicode()));
        }
        // The same through UTF-8, as the journal and the table files get it.
        const std::string utf8 = utf8DesdeWin1252(std::string_view(todos.constData(), 256));
        QCOMPARE(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), deQt);
        QCOMPARE(desdeWin1252(std::string_view(todos.constData(), 256)), deQt);
    }

    // Each of those 256 characters encodes back to its byte, in both.
    void codificaComoQt() {
        for (int b = 0; b < 256; ++b) {
            const QChar c(static_cast<char16_t>(caracterWin1252(static_cast<unsigned char>(b))));
            QStringEncoder qt("windows-1252");
            const QByteArray deQt = qt.encode(QString(c));
            QVERIFY(!qt.hasError());
            QCOMPARE(deQt.size(), 1);
            QCOMPARE(static_cast<unsigned char>(deQt[0]), static_cast<unsigned char>(b));
            QCOMPARE(byteWin1252(c.unicode()), b);
            QCOMPARE(aWin1252(QString(c)), std::string(1, static_cast<char>(b)));
        }
    }

    // Every other character of the Basic Multilingual Plane has no byte in
    // either; the windows store a "?" for it.
    void sinByteComoQt() {
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (u >= 0xD800 && u < 0xE000) continue;  // halves of pairs, never alone in a QString
            QStringEncoder qt("windows-1252");
            const QByteArray deQt = qt.encode(QString(QChar(static_cast<char16_t>(u))));
            const int nuestro = byteWin1252(u);
            if (qt.hasError()) {
                QCOMPARE(nuestro, -1);
                QCOMPARE(aWin1252(QString(QChar(static_cast<char16_t>(u)))), std::string("?"));
            } else {
                QCOMPARE(deQt.size(), 1);
                QCOMPARE(nuestro, static_cast<int>(static_cast<unsigned char>(deQt[0])));
            }
        }
        QCOMPARE(aWin1252(QStringLiteral("Ca\u00EDdo \U0001F600 \u20AC")), std::string("Ca\xED" "do ?? \x80"));
    }
};

QTEST_GUILESS_MAIN(PruebaWin1252)
#include "test_win1252.moc"
