/*
 * Command-line tool that draws the question bitmaps and writes them to a folder. main loads one
 * font, which all pictures share, then walks the table: each row gets its own Canvas, its draw
 * function fills that canvas, and writeBitmap saves the image only if the canvas recorded no
 * failures. Problems with the folder or the font end the run before anything is drawn, while a
 * problem with one picture leaves the others to be processed.
 */
#include "canvas.h"
#include "pictures.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QRawFont>
#include <QtEndian>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Picture
{
    // Serves both as the canvas's name in messages and as the name of the file written.
    QLatin1StringView fileName;
    QSize size;
    void (*draw)(Canvas &canvas);
};

// Every question bitmap, one row each.
constexpr Picture pictures[] = {
    {"question01.bmp"_L1, QSize(360, 91), drawQuestion01},
    {"question02.bmp"_L1, QSize(429, 134), drawQuestion02},
    {"question03.bmp"_L1, QSize(412, 191), drawQuestion03},
    {"question04.bmp"_L1, QSize(470, 170), drawQuestion04},
    {"question05.bmp"_L1, QSize(404, 179), drawQuestion05},
    {"question06.bmp"_L1, QSize(524, 234), drawQuestion06},
    {"question07.bmp"_L1, QSize(545, 156), drawQuestion07},
    {"question08.bmp"_L1, QSize(626, 121), drawQuestion08},
    {"question09.bmp"_L1, QSize(424, 152), drawQuestion09},
    {"question10.bmp"_L1, QSize(570, 138), drawQuestion10},
};

// The type comes from this one file and no other, so that the bitmaps do not depend on
// which fonts a machine has installed.
constexpr auto textFontFile =
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"_L1;

// Returns nothing and sets *error when the font is unusable. The QGuiApplication must already
// exist, since the font database depends on it.
std::optional<QFont> loadTextFont(QString *error)
{
    const QString fileName = textFontFile;
    if (!QFile::exists(fileName)) {
        *error = u"The font file %1 is missing (Debian package fonts-liberation2)."_s.arg(fileName);
        return {};
    }
    const int id = QFontDatabase::addApplicationFont(fileName);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty()) {
        *error = u"The font file %1 cannot be loaded."_s.arg(fileName);
        return {};
    }
    QFont font(families.constFirst());
    // This size matters only for the comparison below; Canvas sets its own on its copy of the
    // font.
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    // An installed font of the same family name could be chosen instead of the file.
    const QRawFont chosen = QRawFont::fromFont(font);
    const QRawFont wanted(fileName, 100, QFont::PreferNoHinting);
    // The head table carries a checksum of the whole font, so equal tables show that the family
    // name resolved to this file and not to another version of it.
    if (!chosen.isValid() || chosen.fontTable("head") != wanted.fontTable("head")) {
        *error = u"The font family \"%1\" does not resolve to %2."_s.arg(families.constFirst(),
                                                                         fileName);
        return {};
    }
    return font;
}

// Saves the image, then reopens the file to check the format that was really written; on failure
// returns false with the reason in *error.
bool writeBitmap(const QImage &image, const QString &fileName, QString *error)
{
    QImageWriter writer(fileName, "bmp");
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) {
        *error = u"Cannot write %1: %2"_s.arg(fileName, writer.errorString());
        return false;
    }
    // The quiz's pictures are 24-bit bitmaps; make sure the writer kept to that.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"Cannot read back %1: %2"_s.arg(fileName, file.errorString());
        return false;
    }
    // 14 bytes of file header and 40 of info header; the bits per pixel are the 16-bit
    // little-endian value at offset 28.
    const QByteArray header = file.read(54);
    if (header.size() < 54 || !header.startsWith("BM") ||
        qFromLittleEndian<quint16>(header.constData() + 28) != 24) {
        *error = u"%1 is not a 24-bit bitmap"_s.arg(fileName);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Draw without a display, the same on every machine.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Draws the quiz's question bitmaps."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(
        u"folder"_s, u"Where to write the bitmaps; by default the source folder."_s, u"[folder]"_s);
    // Ends the program itself for the help option or an unknown option.
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    // showHelp does not return; it exits with the status given.
    if (arguments.size() > 1)
        parser.showHelp(1);
    const QDir folder(arguments.isEmpty() ? QStringLiteral(PICTURES_SOURCE_DIR)
                                          : arguments.constFirst());
    if (!folder.exists()) {
        qCritical().noquote() << u"The folder %1 does not exist."_s.arg(folder.path());
        return 1;
    }

    QString error;
    const std::optional<QFont> font = loadTextFont(&error);
    if (!font) {
        qCritical().noquote() << error;
        return 1;
    }

    // Turns false at the first failed picture and stays so, so that the exit status is 1 even if
    // later pictures succeed.
    bool ok = true;
    for (const Picture &picture : pictures) {
        // A fresh canvas for each picture keeps the failures of one from blocking the next.
        Canvas canvas(picture.fileName, picture.size, *font);
        picture.draw(canvas);
        if (!canvas.failures().isEmpty()) {
            for (const QString &failure : canvas.failures())
                qCritical().noquote() << failure;
            qCritical().noquote() << u"%1 is not written."_s.arg(picture.fileName);
            ok = false;
            // Skipping the write leaves any earlier bitmap of that name in the folder untouched.
            continue;
        }
        if (!writeBitmap(canvas.image(), folder.filePath(picture.fileName), &error)) {
            qCritical().noquote() << error;
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
