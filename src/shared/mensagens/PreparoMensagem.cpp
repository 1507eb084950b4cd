/*
 * Prepares message-box content with plain string work: it takes the default-answer marker out of a
 * text, undoes UTF-8 that was read as Windows-1252, lays text out for the memo, and reads the
 * shortcut, caption and hint of custom buttons. The functions share no mutable state and can be
 * called in any order. Codigo_Tecla_Atalho and Texto_Tecla_Atalho read the same field, one for its
 * key code and one for its label, so a new shortcut form has to be added to both.
 */
#include "shared/mensagens/PreparoMensagem.h"

#include "shared/core/Erros.h"
#include "shared/core/Win1252.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"

#include <QStringDecoder>
#include <optional>

namespace pellurix {

namespace {
const QString marcaNao = QStringLiteral("#*DEFAULT=NAO*#");
const QString marcaSim = QStringLiteral("#*DEFAULT=SIM*#");

bool branco(const QString& texto)
{
    return Apara_Controles(texto).isEmpty();
}

// The text read as UTF-8 when its Windows-1252 bytes are valid UTF-8; empty optional otherwise.
std::optional<QString> deUtf8(const QString& texto)
{
    const QByteArray bytes = paraWin1252(texto);
    if (deWin1252(bytes) != texto)
        return std::nullopt; // holds characters no 8-bit text can: it is not UTF-8 read as bytes
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // bytes.
    QStringDecoder decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Converting to QString is what runs the decoder, so hasError has an answer only after this
    // line. For example "Ã§" gives the bytes C3 A7, which decode to "ç".
    const QString decodificado = decodificador(bytes);
    if (decodificador.hasError())
        return std::nullopt;
    return decodificado;
}
} // namespace

QString Apara_Controles(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // Only code units up to 0x20 go; a no-break space (0xA0) stays.
    while (inicio < fim && texto[inicio].unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && texto[fim - 1].unicode() <= 0x20)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

TextoPreparado Prepara_Texto_Mensagem(const QString& texto)
{
    TextoPreparado r { texto, {}, {} };
    if (branco(texto))
        return r;
    if (r.texto.contains(marcaNao)) {
        r.padrao = QStringLiteral("NAO");
        r.rotuloPadrao = QStringLiteral("(ENTER para NAO)");
        r.texto.remove(marcaNao);
    } else if (r.texto.contains(marcaSim)) {
        r.padrao = QStringLiteral("SIM");
        r.rotuloPadrao = QStringLiteral("(ENTER para SIM)");
        r.texto.remove(marcaSim);
    }
    // Trimming happens only when decoding works, and plain ASCII text counts as valid UTF-8. If
    // nothing is left after trimming, the text keeps its undecoded form.
    if (const auto decodificado = deUtf8(r.texto)) {
        const QString aparado = Apara_Controles(*decodificado);
        if (!aparado.isEmpty())
            r.texto = aparado;
    }
    return r;
}

QString Texto_Do_Memo(const QString& texto)
{
    if (branco(texto))
        return {};
    // "a|b|" splits into "a", "b" and an empty piece; the last is dropped, leaving one line for a
    // and one for b.
    QStringList pedacos = texto.split(QLatin1Char('|'));
    if (texto.endsWith(QLatin1Char('|')))
        pedacos.removeLast();
    QString memo;
    for (const QString& pedaco : pedacos)
        memo += QLatin1Char('\n') + pedaco;
    return memo;
}

int Codigo_Tecla_Atalho(const QString& atalho)
{
    const QString t = atalho.trimmed();
    if (t == QLatin1String("ENTER"))
        return 13;
    if (t == QLatin1String("ESC"))
        return 27;
    // At most two characters after the F are read: "F5" gives 111 + 5 = 116.
    if (t.startsWith(QLatin1Char('F')))
        return 111 + int(Texto_Para_Inteiro(t.mid(1, 2).trimmed()));
    if (t.startsWith(QLatin1Char('#'))) {
        const qsizetype traco = t.indexOf(QLatin1Char('-'));
        // For "#45-INS" the hyphen is at index 3, so mid(1, 2) yields "45"; with no hyphen an
        // empty text is converted.
        return int(Texto_Para_Inteiro(traco < 0 ? QString() : t.mid(1, traco - 1)));
    }
    return 0;
}

QString Texto_Tecla_Atalho(const QString& atalho)
{
    const QString t = atalho.trimmed();
    if (t == QLatin1String("ENTER") || t == QLatin1String("ESC") || t.startsWith(QLatin1Char('F')))
        return t;
    if (t.startsWith(QLatin1Char('#'))) {
        const qsizetype traco = t.indexOf(QLatin1Char('-'));
        // Everything after the first hyphen, so a label may itself hold hyphens.
        return traco < 0 ? QString() : t.mid(traco + 1);
    }
    return {};
}

QChar Letra_Acelerador(const QString& caption)
{
    const qsizetype e = caption.indexOf(QLatin1Char('&'));
    if (e < 0 || e == caption.size() - 1)
        return {};
    return caption[e + 1];
}

QString Hint_Da_Especificacao(const QStringList& campos)
{
    QString hint;
    // A blank sixth field ends it here, even if later fields have text.
    if (campos.size() <= 5 || campos[5].trimmed().isEmpty())
        return hint;
    for (qsizetype i = 5; i < campos.size(); ++i) {
        if (!campos[i].trimmed().isEmpty())
            hint += campos[i] + QLatin1Char('\n');
    }
    return hint;
}

QString Texto_Erro_Especificacao()
{
    return QStringLiteral("ERRO DE LÓGICA\n\nCONFIGURE FUNÇÃO DE ACORDO COM PADRÃO ESPERADO:\n\n"
                          "Caption|FontName|FontSize|FontColor|ATALHO|Hint ");
}

QString Texto_Erro_Especificacao(const QString& mensagemConversao)
{
    return Texto_Erro_Especificacao() + QStringLiteral("\n\n") + mensagemConversao;
}

QList<int> Respostas_Possiveis(int tipo, const QStringList& botoes)
{
    switch (tipo) {
    case MsgPergunta:
        return { RespSim, RespNao };
    case MsgBotoesTexto:
        return { RespSim, RespNao, RespCancelado };
    case MsgSimNaoTodos:
        return { RespSimTodos, RespSim, RespNao, RespNaoTodos };
    case MsgPersonalizada: {
        // Answers go by button position, not by caption: with only botoes[1] filled the result is
        // { RespNao }.
        static const int porBotao[4] = { RespSim, RespNao, RespSimTodos, RespNaoTodos };
        QList<int> r;
        for (int i = 0; i < 4 && i < botoes.size(); ++i) {
            if (!botoes[i].trimmed().isEmpty())
                r << porBotao[i];
        }
        // With no button at all the box offers only its closing (left to us: it cannot trap the user).
        return r.isEmpty() ? QList<int> { RespCancelado } : r;
    }
    default:
        return { RespOK };
    }
}

} // namespace pellurix
