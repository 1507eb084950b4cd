/*
 * Reads cursor files, still or animated, into one slot and shows the chosen screen cursor as the
 * application's override cursor. Loading parses the bytes into frames plus a list of steps, each
 * naming a frame and its duration. Choosing the slot's cursor applies the first step and, when
 * there are several, arms a timer that moves to the next step and arms itself again. One static
 * state holds the slot, the current choice and the timer, and at most one override cursor of this
 * code is on Qt's stack at a time.
 */
#include "platform/ui/CursorTela.h"

#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QtEndian>
#include <optional>

namespace pellurix::plataforma {

namespace {

// One step of the animation: an index into the frames and how long it stays, in milliseconds.
// Several steps may show the same frame.
struct Passo {
    int quadro = 0;
    int ms = 100;
};

struct CursorAnimado {
    QString arquivo;
    QList<QCursor> quadros;
    QList<Passo> passos;
};

struct EstadoCursor {
    CursorAnimado slot;
    int cursorTela = crDefault;
    bool sobreposto = false; // an override cursor of ours is on the application's stack
    int passoAtual = 0;
    QTimer* relogio = nullptr;
};

// Built on first use and shared without any lock, so callers must stay on the GUI thread, where
// Qt's cursor calls belong as well.
EstadoCursor& estado()
{
    static EstadoCursor e;
    return e;
}

// Little-endian read that gives 0 past the end of the data, so parsers can test fields without
// checking the length first.
quint32 dword(const QByteArray& d, qsizetype pos)
{
    return pos + 4 <= d.size() ? qFromLittleEndian<quint32>(d.constData() + pos) : 0;
}

quint16 word(const QByteArray& d, qsizetype pos)
{
    return pos + 2 <= d.size() ? qFromLittleEndian<quint16>(d.constData() + pos) : 0;
}

// One .cur or .ico image (the first of the file) as a cursor with its hot spot.
std::optional<QCursor> lerQuadro(QByteArray dados)
{
    // 22 bytes are the 6-byte file header plus one 16-byte image entry, the least that can
    // describe an image.
    if (dados.size() < 22 || word(dados, 0) != 0 || word(dados, 4) == 0)
        return std::nullopt;
    const quint16 tipo = word(dados, 2);
    if (tipo != 1 && tipo != 2)
        return std::nullopt;
    int focoX = 0;
    int focoY = 0;
    if (tipo == 2) {
        // A cursor keeps its hot spot where an icon keeps planes and bit count; Qt reads icons only,
        // so the entry is rewritten as an icon's, with the bit count taken from the bitmap itself.
        focoX = word(dados, 6 + 4);
        focoY = word(dados, 6 + 6);
        const quint32 inicio = dword(dados, 6 + 12);
        quint16 bits = 32;
        // The bit count sits 14 bytes into the bitmap header, hence the 16 bytes required. Image
        // data that does not start with 40 keeps the 32 set above.
        if (inicio + 16 <= quint32(dados.size()) && dword(dados, inicio) == 40)
            bits = word(dados, inicio + 14);
        // The data was taken by value, so rewriting the header here leaves the caller's bytes as
        // they were.
        qToLittleEndian<quint16>(1, dados.data() + 2);
        qToLittleEndian<quint16>(1, dados.data() + 6 + 4);
        qToLittleEndian<quint16>(bits, dados.data() + 6 + 6);
    }
    QBuffer buffer(&dados);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer, "ico");
    const QImage imagem = leitor.read();
    if (imagem.isNull())
        return std::nullopt;
    return QCursor(QPixmap::fromImage(imagem), focoX, focoY);
}

// RIFF "ACON": header "anih", optional "rate" and "seq " lists, and the frames as "icon" chunks of a
// "LIST" "fram". Rates are in sixtieths of a second.
std::optional<CursorAnimado> lerAni(const QByteArray& dados)
{
    CursorAnimado cursor;
    // A file without the RIFF mark is tried as a single image. Its only step lasts 0 ms, which is
    // never used because one step starts no timer.
    if (dados.size() >= 4 && dados.left(4) != "RIFF") {
        const auto quadro = lerQuadro(dados);
        if (!quadro)
            return std::nullopt;
        cursor.quadros << *quadro;
        cursor.passos << Passo { 0, 0 };
        return cursor;
    }
    if (dados.size() < 12 || dados.mid(8, 4) != "ACON")
        return std::nullopt;
    quint32 quadrosDeclarados = 0;
    quint32 passosDeclarados = 0;
    quint32 taxaPadrao = 6;
    QList<quint32> taxas;
    QList<quint32> sequencia;
    qsizetype pos = 12;
    while (pos + 8 <= dados.size()) {
        const QByteArray id = dados.mid(pos, 4);
        const quint32 tamanho = dword(dados, pos + 4);
        const qsizetype corpo = pos + 8;
        // A chunk that claims more than the file holds ends the walk; what was gathered before it
        // still has to pass the checks below.
        if (corpo + qsizetype(tamanho) > dados.size())
            break;
        if (id == "anih" && tamanho >= 36) {
            quadrosDeclarados = dword(dados, corpo + 4);
            passosDeclarados = dword(dados, corpo + 8);
            taxaPadrao = dword(dados, corpo + 28);
        } else if (id == "rate") {
            for (quint32 i = 0; i + 4 <= tamanho; i += 4)
                taxas << dword(dados, corpo + i);
        } else if (id == "seq ") {
            for (quint32 i = 0; i + 4 <= tamanho; i += 4)
                sequencia << dword(dados, corpo + i);
        } else if (id == "LIST" && tamanho >= 4 && dados.mid(corpo, 4) == "fram") {
            qsizetype sub = corpo + 4;
            const qsizetype fim = corpo + tamanho;
            while (sub + 8 <= fim) {
                const quint32 t = dword(dados, sub + 4);
                if (sub + 8 + qsizetype(t) > fim)
                    break;
                if (dados.mid(sub, 4) == "icon") {
                    const auto quadro = lerQuadro(dados.mid(sub + 8, t));
                    // One unreadable frame rejects the whole file, since skipping it would shift
                    // the indexes that the sequence refers to.
                    if (!quadro)
                        return std::nullopt;
                    cursor.quadros << *quadro;
                }
                sub += 8 + t + (t & 1);
            }
        }
        // RIFF chunks are padded to an even length and the size leaves the padding out: a body of
        // 5 bytes is followed by one filler byte, so the next chunk starts 6 bytes after the body.
        pos = corpo + tamanho + (tamanho & 1);
    }
    if (cursor.quadros.isEmpty() || (quadrosDeclarados && quadrosDeclarados != quint32(cursor.quadros.size())))
        return std::nullopt;
    // With 3 frames, 4 declared steps and the sequence 0, 1, 2, 1, frame 1 is shown twice. Without
    // a sequence, step 3 would ask for a fourth frame and the file is refused. That check lets the
    // animation index the frames without testing again.
    const quint32 passos = passosDeclarados ? passosDeclarados : quint32(cursor.quadros.size());
    for (quint32 i = 0; i < passos; ++i) {
        const quint32 quadro = i < quint32(sequencia.size()) ? sequencia[i] : i;
        if (quadro >= quint32(cursor.quadros.size()))
            return std::nullopt;
        // A step without a rate of its own takes the header's. A rate of 6 gives 6 * 1000 / 60 =
        // 100 ms, and 0 is raised to 1, which gives 16 ms, so the timer never runs with no delay.
        const quint32 taxa = i < quint32(taxas.size()) ? taxas[i] : taxaPadrao;
        cursor.passos << Passo { int(quadro), int(qMax<quint32>(taxa, 1) * 1000 / 60) };
    }
    return cursor;
}

void aplicar(const QCursor& cursor)
{
    EstadoCursor& e = estado();
    if (!qGuiApp)
        return;
    // Replacing our cursor instead of pushing another keeps a single entry on the stack, so one
    // restore is enough to undo any number of frames.
    if (e.sobreposto)
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
    e.sobreposto = true;
}

void pararAnimacao()
{
    if (estado().relogio)
        estado().relogio->stop();
}

void avancarAnimacao()
{
    EstadoCursor& e = estado();
    // A tick does nothing once another cursor was chosen or the slot has fewer than two steps.
    if (e.cursorTela != crSlotAnimado || e.slot.passos.size() < 2)
        return;
    e.passoAtual = (e.passoAtual + 1) % int(e.slot.passos.size());
    const Passo& passo = e.slot.passos[e.passoAtual];
    aplicar(e.slot.quadros[passo.quadro]);
    e.relogio->start(passo.ms);
}

// Needs at least one step in the slot; definirCursorTela ensures it by turning an empty slot into
// the default cursor.
void iniciarAnimacao()
{
    EstadoCursor& e = estado();
    e.passoAtual = 0;
    aplicar(e.slot.quadros[e.slot.passos[0].quadro]);
    if (e.slot.passos.size() < 2 || !QCoreApplication::instance())
        return;
    if (!e.relogio) {
        e.relogio = new QTimer(QCoreApplication::instance());
        // Single shot because each step has its own duration: the timer is started again at every
        // step with that step's time.
        e.relogio->setSingleShot(true);
        QObject::connect(e.relogio, &QTimer::timeout, avancarAnimacao);
    }
    e.relogio->start(e.slot.passos[0].ms);
}
} // namespace

bool carregarCursorAnimado(const QString& arquivo)
{
    QFile f(arquivo);
    std::optional<CursorAnimado> lido;
    if (f.open(QIODevice::ReadOnly))
        lido = lerAni(f.readAll());
    EstadoCursor& e = estado();
    // Moving the content out leaves the optional engaged, so the tests of it below still tell
    // whether the file was read. On failure the slot is emptied and the former cursor is not kept.
    e.slot = lido ? std::move(*lido) : CursorAnimado {};
    e.slot.arquivo = lido ? arquivo : QString();
    // The slot is on screen now, so it is chosen again: new frames start from their first step,
    // and an emptied slot falls back to the default cursor.
    if (e.cursorTela == crSlotAnimado)
        definirCursorTela(crSlotAnimado);
    return lido.has_value();
}

QString arquivoCursorAnimado()
{
    return estado().slot.arquivo;
}

int passosCursorAnimado()
{
    return int(estado().slot.passos.size());
}

void definirCursorTela(int cursor)
{
    EstadoCursor& e = estado();
    // Stopped before anything changes, so no pending tick can put an old frame over the new
    // cursor.
    pararAnimacao();
    if (cursor == crSlotAnimado && e.slot.quadros.isEmpty())
        cursor = crDefault; // an empty custom slot shows nothing special, as on Windows
    e.cursorTela = cursor;
    if (cursor == crHourGlass) {
        aplicar(QCursor(Qt::WaitCursor));
    } else if (cursor == crSlotAnimado) {
        iniciarAnimacao();
    } else {
        // Every other value lands here and is recorded as crDefault, whatever number was asked
        // for. The restore runs only if our cursor is on the stack, so an override set elsewhere
        // is not popped by mistake.
        if (e.sobreposto && qGuiApp)
            QGuiApplication::restoreOverrideCursor();
        e.sobreposto = false;
        e.cursorTela = crDefault;
    }
}

int cursorTela()
{
    return estado().cursorTela;
}

} // namespace pellurix::plataforma
