/*
 * Composes a cheque as a text page and sends it to the printer or the preview. Where each item
 * goes, and whether it is printed, comes from the configuration, through a flag, a column and a
 * line per item. Imprime_Cheque_Texto asks for the action first, composes the page with
 * Compoe_Cheque_Texto and hands it to the output only if the configuration was complete.
 */
#include "finance/cash/PaginaCheque.h"

#include "shared/config/Configuracao.h"
#include "shared/datas/Datas.h"
#include "shared/impressao/EscolhaLayout.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Extenso.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Acentos.h"

namespace pellurix {

namespace {

constexpr int kLarguraExtenso = 70;

// An item of the page: its flag, column and line keys.
struct ItemCheque {
    const char* flag;
    const char* coluna;
    const char* linha;
};

QString comEnchimento(const QString& linha)
{
    // Fills the rest of the line with "#" so nothing can be written after the amount. A text of 60
    // characters gets a space and 10 signs, 71 in all; one of 70 or more gets just the space,
    // since max keeps the count from going negative.
    return linha + QLatin1Char(' ') + QString(std::max(0, kLarguraExtenso - static_cast<int>(linha.size())), QLatin1Char('#'));
}

} // namespace

std::pair<QString, QString> Linhas_Extenso_Cheque(const Decimal& valor)
{
    const QString extenso = ValorPorExtenso(valor);
    QString primeira = extenso.left(kLarguraExtenso);
    QString segunda = extenso.mid(kLarguraExtenso);
    // When the words fit on the first line, the second is still filled: "#", a space and 69 more
    // signs.
    if (segunda.isEmpty())
        segunda = QStringLiteral("#");
    return { comEnchimento(primeira), comEnchimento(segunda) };
}

std::optional<RelatorioTexto> Compoe_Cheque_Texto(const DadosChequeTexto& cheque)
{
    const auto [extenso1, extenso2] = Linhas_Extenso_Cheque(cheque.valor);
    // The parts are cut by position, so the date must be "dd/MM/yyyy": "05/03/2024" gives day
    // "05", month "03", "24" for the two-digit year and "2024" for the four-digit one.
    const QString data = cheque.data;
    const std::pair<ItemCheque, QString> itens[] = {
        { { "Cheque-I_ValorNumerico", "Cheque-C_Numero", "Cheque-L_Numero" },
            formatarComMascara(cheque.valor, QStringLiteral(",0.00")) },
        { { "Cheque-I_ValorPorExtensoLin1", "Cheque-C_Extenso1", "Cheque-L_Extenso1" }, extenso1 },
        { { "Cheque-I_ValorPorExtensoLin2", "Cheque-C_Extenso2", "Cheque-L_Extenso2" }, extenso2 },
        { { "Cheque-I_Nominal", "Cheque-C_Nominal", "Cheque-L_Nominal" }, Retira_Acentos(cheque.nominal) },
        { { "Cheque-I_Local", "Cheque-C_Local", "Cheque-L_Local" },
            Retira_Acentos(Le_Config(QStringLiteral("TXT"), QStringLiteral("Cheque-T_Local"))) },
        { { "Cheque-I_DataDia", "Cheque-C_DataDia", "Cheque-L_DataDia" }, data.mid(0, 2) },
        { { "Cheque-I_DataMes", "Cheque-C_DataMesChC", "Cheque-L_DataMesChL" }, Nome_Do_Mes(data.mid(3, 2)).trimmed() },
        { { "Cheque-I_DataAno2Digitos", "Cheque-C_DataAno2DigChC", "Cheque-L_DataAno2DigChL" }, data.mid(8, 2) },
        { { "Cheque-I_DataAno4Digitos", "Cheque-C_DataAno4DigChC", "Cheque-L_DataAno4DigChL" }, data.mid(6, 4) },
    };
    struct Peca {
        int linha;
        int coluna;
        QString texto;
    };
    // Pieces are gathered before the page is created, so a bad position ends the routine with no
    // half-made page.
    QList<Peca> pecas;
    for (const auto& [item, texto] : itens) {
        const QString flag = Le_Config(QStringLiteral("TXT"), QString::fromLatin1(item.flag)).trimmed();
        bool okColuna = false;
        bool okLinha = false;
        const int coluna = Le_Config(QStringLiteral("NUM"), QString::fromLatin1(item.coluna)).trimmed().toInt(&okColuna);
        const int linha = Le_Config(QStringLiteral("NUM"), QString::fromLatin1(item.linha)).trimmed().toInt(&okLinha);
        // Positions count from 1 and are checked before the flag is looked at, so an item that is
        // switched off still needs a valid column and line or the cheque is refused.
        if (!okColuna || !okLinha || coluna < 1 || linha < 1) {
            ExibeMsg(QStringLiteral("Impossível imprimir o cheque agora.|Para que o cheque possa ser impresso,|é preciso "
                                    "configura-lo corretamente."),
                QStringLiteral("ERRO IMPRIMIR CHEQUE"), MsgErro);
            return std::nullopt;
        }
        if (flag == QLatin1String("S"))
            pecas.append({ linha, coluna, texto });
    }
    ConfiguracaoTexto configuracao;
    configuracao.colunas = 137;
    configuracao.linhasPorPagina = 66;
    // With 66 lines at 8 per inch the page is 8.25 inches high; the configured line numbers count
    // in this spacing, so changing it moves the items on the paper.
    configuracao.linhasPorPolegada = 8;
    configuracao.fontePadrao = TamanhoPadrao::S17cpp;
    RelatorioTexto pagina(configuracao);
    pagina.abrir();
    for (const Peca& p : pecas)
        Imp_RDprint(pagina, QStringLiteral("TXT"), false, QStringLiteral("NORMAL"), QStringLiteral("COMP17"), p.linha,
            p.coluna, p.texto, {}, 999);
    pagina.fechar();
    return pagina;
}

bool Imprime_Cheque_Texto(const DadosChequeTexto& cheque)
{
    Escolhe_Layout_Impressao(QStringLiteral("Copia de cheque"), QStringLiteral("Imprimir"),
        QStringLiteral("O que deseja fazer?"), false, true, QStringLiteral("&Imprimir - F12"),
        QStringLiteral("&Visualizar - F8"));
    // The dialog leaves its answer in the shared print state, so it is read right after the dialog
    // closes and kept in a local.
    const QString acao = impressaoCorrente().sAcaoImpressao;
    if (acao == QLatin1String("CANCELAR"))
        return false;
    std::optional<RelatorioTexto> pagina = Compoe_Cheque_Texto(cheque);
    if (!pagina)
        return false;
    if (acao == QLatin1String("IMPRIMIR"))
        return saidaRelatorioTexto().imprimir(*pagina);
    // Reached for any action other than cancel or print, so preview is the default.
    return saidaRelatorioTexto().visualizar(*pagina);
}

} // namespace pellurix
