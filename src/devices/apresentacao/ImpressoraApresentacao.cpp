/*
 * Prints the demonstration coupon by writing raw bytes to the fiscal printer's port, opening and
 * closing the destination on each write. The header goes out through Imprime_Linha_Apresentacao,
 * which wraps the text in printer effects and shows a box on failure. Payment and footer build
 * their whole block first and send it in one write, answering false without a box when it fails.
 * The only state kept between calls is the flag that the header was printed.
 */
#include "devices/apresentacao/ImpressoraApresentacao.h"

#include "devices/DriverImpressoraFiscal.h"
#include "devices/ImpressoraFiscal.h"
#include "platform/Caminhos.h"
#include "platform/PortaSerial.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Win1252.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/RotinasSistema.h"
#include "shared/texto/Texto.h"

#include <QFile>
#include <QRandomGenerator>

namespace pellurix {

namespace {
constexpr int kColunas = 48;
const QString kTraco(kColunas, QLatin1Char('-'));

// One flag for the whole process, shared by both models: after a header on "MI", a call for "CI"
// prints none either. The footer does not clear it; only Reinicia_Cabecalho_Apresentacao does.
bool& cabecalhoImpresso()
{
    static bool impresso = false;
    return impresso;
}

void mostrar(PainelStatus* painel, const QString& texto)
{
    if (painel)
        painel->mostrar(texto);
}

// The receipt printer's effects, as ESC/P codes around the line.
QByteArray comEfeitos(const QByteArray& linha, bool italico, bool sublinhado, bool expandido, bool negrito)
{
    QByteArray liga;
    QByteArray desliga;
    if (italico) {
        // The literal is split because a hex escape takes in every hex digit that follows: "\x1B4"
        // would be read as a single character code. "E", "5" and "F" need the same split, while
        // "-" and "W" are not hex digits and can stay joined.
        liga += "\x1B"
                "4";
        desliga += "\x1B"
                   "5";
    }
    if (sublinhado) {
        liga += "\x1B-1";
        desliga += "\x1B-0";
    }
    if (expandido) {
        liga += "\x1BW1";
        desliga += "\x1BW0";
    }
    if (negrito) {
        liga += "\x1B"
                "E";
        desliga += "\x1B"
                   "F";
    }
    return liga + linha + desliga;
}

// The simulated coupon number: the last part of this computer's IPv4 address plus 0 to 999.
QString numeroSimulado()
{
    // With an address ending in .37 the sum lies between 37 and 1036, printed as "000037" to
    // "001036". A last part that is not a number counts as 0.
    const int final = Texto_Apos_Ultimo_Ponto(Retorna_IP_Local()).toInt();
    return QString::number(final + int(QRandomGenerator::global()->bounded(1000))).rightJustified(6, QLatin1Char('0'));
}

QString dataHora()
{
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime momento = plataforma::agora();
    return momento.toString(QStringLiteral("dd/MM/yy")) + QLatin1Char('v')
        + momento.toString(QStringLiteral("hh:mm:ss"));
}

// The text and a line break; a blank text gives two line breaks.
QByteArray linhaTexto(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return "\r\n\r\n";
    return paraWin1252(texto) + "\r\n";
}

// The name (cut to fit) and the amount, its last digit in column 48.
QString comValor(const QString& rotulo, const QString& valor)
{
    // For the amount "12,50" the name gets 48 - 1 - 5 = 42 columns, then come one blank and the
    // five characters of the amount.
    return Alinha_Esquerda(
        Completa_Direita(QStringLiteral(" "), rotulo, kColunas - 1 - int(valor.size())) + QLatin1Char(' ') + valor,
        kColunas);
}
} // namespace

bool Grava_Porta_Apresentacao(const QByteArray& bytes)
{
    QString porta = Retorna_PortaImpressoraFiscal();
    if (porta == QLatin1String("NENHUMA"))
        porta = QStringLiteral("LPT1");
    // "COM3" passes the number 3 to the serial device lookup; other names become a path in the
    // local folder.
    const QString destino = porta.startsWith(QLatin1String("COM"))
        ? plataforma::dispositivoDaPorta(porta.mid(3).toInt())
        : plataforma::caminhoLocal(porta);
    QFile saida(destino);
    // Append matters when the destination is a plain file: WriteOnly alone would truncate it, and
    // each line would wipe the one before.
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // A partial write counts as a failure. The error is read after close because closing flushes
    // the buffer, and a full disk or lost device may only show up then.
    const bool gravou = saida.write(bytes) == bytes.size();
    saida.close();
    return gravou && saida.error() == QFileDevice::NoError;
}

bool Imprime_Linha_Apresentacao(const QString& modelo, const QString& texto, int /*tipoLetra*/, bool italico,
    bool sublinhado, bool expandido, bool negrito)
{
    // The letter type chooses a font of the model's own library; the raw port prints the printer's font.
    if (Grava_Porta_Apresentacao(
            comEfeitos(paraWin1252(texto + QStringLiteral("\r\n")), italico, sublinhado, expandido, negrito)))
        return true;
    if (modelo == QLatin1String("CI"))
        ExibeMsg(QStringLiteral("PROBLEMAS AO TENTAR IMPRIMIR."), QStringLiteral("ERRO NA IMPRESSÃO"), MsgErro);
    else
        ExibeMsg(QStringLiteral("ERRO AO TENTAR IMPRIMIR CUPOM FISCAL."), QStringLiteral("CUPOM FISCAL"), MsgAviso);
    return false;
}

bool Abre_Cupom_Apresentacao(const QString& modelo, bool comColunas)
{
    const bool ci = modelo == QLatin1String("CI");
    if (!ci && modelo != QLatin1String("MI"))
        return false;
    // The model was checked before this, so an unknown one is refused even after a header went
    // out. Column titles asked for on a later call are not printed.
    if (cabecalhoImpresso())
        return true;
    const QStringList cabecalho {
        Centraliza_Espacos(QStringLiteral("APRESENTACAO DE SISTEMA"), kColunas),
        Centraliza_Espacos(QStringLiteral("ENDERECO TAL, NR. TAL, SALA TAL"), kColunas),
        Centraliza_Espacos(
            ci ? QStringLiteral("BAIRRO : XXX CIDADE TAL - UF") : QStringLiteral("BAIRRO : XX GOIANIA - GO"), kColunas),
        Centraliza_Espacos(QStringLiteral("INSC : 99999999/999-99"), ci ? 50 : kColunas),
        dataHora() + QStringLiteral("      GNF:000000     COO:") + numeroSimulado(),
    };
    const QString item = Alinha_Esquerda(QStringLiteral("ITEM   CODIGO            DESCRICAO"), kColunas);
    const QString valores
        = Alinha_Esquerda(QStringLiteral("      QTDxUNITARIO       ST          VALOR( R$)"), kColunas);
    // Centred in 24 columns, half of 48, because the line is printed expanded and each character
    // takes the width of two.
    const QString titulo = Centraliza_Espacos(QStringLiteral("CUPOM NAO FISCAL"), 24);
    const auto linha = [&](const QString& texto, bool sublinhado = false, bool expandido = false) {
        return Imprime_Linha_Apresentacao(modelo, texto, 2, false, sublinhado, expandido, false);
    };
    // "CI" receives the five header lines as one text in one write. "MI" receives them one by one,
    // so a failure may leave part of the header on paper.
    if (ci) {
        if (!linha(cabecalho.join(QStringLiteral("\r\n"))))
            return false;
        if (comColunas && !(linha(titulo, false, true) && linha(item + QStringLiteral("\r\n") + valores, true)))
            return false;
    } else {
        for (const QString& l : cabecalho) {
            if (!linha(l))
                return false;
        }
        if (comColunas && !(linha(titulo, false, true) && linha(item) && linha(valores, true)))
            return false;
    }
    // Set only when everything asked for was written. After a failure the next call starts again
    // from the first line.
    cabecalhoImpresso() = true;
    return true;
}

bool Fecha_Porta_Apresentacao(const QString& modelo)
{
    return modelo == QLatin1String("MI") || modelo == QLatin1String("CI");
}

bool CabecalhoImpresso()
{
    return cabecalhoImpresso();
}

void Reinicia_Cabecalho_Apresentacao()
{
    cabecalhoImpresso() = false;
}

bool Imprime_FormaPagamento_Apresentacao(
    PainelStatus* painel, const QString& nome, const QString& textoExtra, const Decimal& valor)
{
    mostrar(painel, QString());
    // Rounded half up to two decimals with a comma: 12.345 becomes "12,35".
    const QString quantia = valor.toString(2, Arredondamento::MeioParaCima).replace(QLatin1Char('.'), QLatin1Char(','));
    // The extra text is cut to 80 characters and then fitted to one 48-column line. When it is
    // blank, linhaTexto gives two line breaks in its place.
    const QByteArray bytes = linhaTexto(kTraco) + linhaTexto(comValor(nome.left(16), quantia))
        + linhaTexto(Alinha_Esquerda(textoExtra.left(80), kColunas))
        + linhaTexto(comValor(QStringLiteral("VALOR RECEBIDO R$"), quantia)) + linhaTexto(kTraco);
    if (!Grava_Porta_Apresentacao(bytes))
        return false;
    mostrar(painel, QStringLiteral("FORMA DE PAGAMENTO REGISTRADA COM SUCESSO!"));
    return true;
}

bool Imprime_Rodape_Apresentacao(PainelStatus* painel)
{
    mostrar(painel, QString());
    const QString rodape1
        = Centraliza_Espacos(Le_Config(QStringLiteral("TXT"), QStringLiteral("Imp_Fiscal-Rodape_1")), kColunas);
    const QString rodape2
        = Centraliza_Espacos(Le_Config(QStringLiteral("TXT"), QStringLiteral("Imp_Fiscal-Rodape_2")), kColunas);
    // The three empty texts at the end give six line breaks, which feed the paper past the closing
    // rule.
    const QByteArray bytes = linhaTexto(kTraco) + linhaTexto(rodape1) + linhaTexto(rodape2) + linhaTexto(kTraco)
        + linhaTexto(QString()) + linhaTexto(QString()) + linhaTexto(QString());
    if (!Grava_Porta_Apresentacao(bytes))
        return false;
    mostrar(painel, QStringLiteral("CUPOM FISCAL FINALIZADO COM SUCESSO!"));
    return true;
}

} // namespace pellurix
