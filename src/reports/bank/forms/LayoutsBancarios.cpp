/*
 * Describes the printed layouts of the cheque and bank reports and puts them in the catalogue by
 * name. The plain listings are a ModeloListagem handed to Registra_Listagem. The two ledgers and
 * the cheque copy register a function instead: it receives the DadosLayout of an emission, lets
 * Monta_Listagem build the usual bands and then replaces some of them. Those functions keep their
 * own copy of the model, since they run after the registering function has returned. Column names
 * must match those of the report rows, and label names those the dialogs fill in.
 */
#include "reports/bank/forms/LayoutsBancarios.h"

#include "reports/bank/ConsultasBancarias.h"
#include "reports/frame/forms/ModeloListagem.h"

#include <QHash>

namespace pellurix::relatorios {
namespace {

constexpr auto kDireitaBanco = Qt::AlignRight | Qt::AlignVCenter;
constexpr qreal kLinhaBanco = 4.5;

QFont fonteBanco(bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    f.setBold(negrito);
    return f;
}

// Titles arrive as UTF-8 literals because several carry accents; a plain QString::fromLatin1 would
// garble them.
ColunaListagem colunaBanco(const char* titulo, qreal largura, ValorDaLinha valor, bool direita = false)
{
    return colunaDoValor(
        QString::fromUtf8(titulo), largura, std::move(valor), direita ? kDireitaBanco : Qt::AlignLeft | Qt::AlignVCenter);
}

ColunaListagem somaBanco(const char* titulo, qreal largura, const QString& coluna)
{
    return colunaDinheiro(QString::fromUtf8(titulo), largura, coluna, true);
}

// Gives a function that formats the date when the row is printed. A null date becomes an invalid
// QDate, whose text is empty, so a cheque with no settlement date shows a blank cell.
ValorDaLinha dataCurta(const QString& coluna)
{
    return [coluna](const LinhasRelatorio& l, int linha) {
        return l.valor(linha, coluna).toDate().toString(QStringLiteral("dd/MM/yy"));
    };
}

ModeloListagem modeloBanco(const char* titulo, QStringList rotulos, QList<ColunaListagem> colunas)
{
    ModeloListagem m;
    m.titulo = QString::fromUtf8(titulo);
    m.rotulos = std::move(rotulos);
    m.colunas = std::move(colunas);
    m.contaRegistros = false;
    return m;
}

// Lines of text added under a band (the ledger's closing balance, the voucher block).
void acrescenta(Banda& b, qreal largura, const QStringList& linhas, bool negrito)
{
    // Each text goes at the band's present bottom, which then drops by 4.5, so the calls can be
    // chained and the height stays right. An empty text still takes its row, which the voucher
    // uses for spacing.
    for (const QString& texto : linhas) {
        b.texto(QRectF(0, b.altura, largura, kLinhaBanco), texto, fonteBanco(negrito));
        b.altura += kLinhaBanco;
    }
}

// Serves both ledgers, because Linhas_Ficha_Razao gives the same three columns for either kind of
// cheque. Only the layout name, the title and the heading of the incoming column change.
void registraFicha(const QString& nome, const char* titulo, const char* entradas)
{
    ModeloListagem m = modeloBanco(titulo,
        { QStringLiteral("C_Periodo"), QStringLiteral("C_SaldoAnterior") },
        { colunaBanco("Data", 30, campo(QStringLiteral("DATA"))),
            somaBanco(entradas, 40, QStringLiteral("CHQUE_PRE")),
            somaBanco("Recebimentos", 40, QStringLiteral("RECEBIMENTO")) });
    Registra_Layout(nome, [m](const DadosLayout& d) {
        RelatorioBandas r = Monta_Listagem(m, d);
        const qreal largura = r.larguraUtil();
        // Read now and kept by value, so the summary function doesn't depend on d when the band is
        // drawn later.
        const QString saldoAte = d.rotulo(QStringLiteral("C_SaldoAte"));
        // The listing's own summary is copied into base before the member is replaced; calling
        // r.sumario from inside the new function would not reach the old one. The closing balance
        // is then added below the totals. base is called without a check, so the model must go on
        // producing a summary.
        r.sumario = [base = r.sumario, largura, saldoAte] {
            Banda b = base();
            acrescenta(b, largura, { saldoAte }, true);
            return b;
        };
        return r;
    });
}

// The cheque copy: one group per cheque, with the cheque's data in the group header, its payables
// as the listing's rows, and the total with the signature block in the group footer.
void registraCopia()
{
    ModeloListagem m = modeloBanco("Cópia de cheque", { QStringLiteral("ppLabel_SubTitulo") },
        { colunaBanco("Fornecedor", 55, campo(QStringLiteral("FORNECEDOR"))),
            colunaBanco("Nr. Duplic", 28, campo(QStringLiteral("NUMERO_DUPLIC"))),
            colunaBanco("Vencimento :", 22, campo(QStringLiteral("VCTO_DUPLIC"))),
            colunaBanco("Valor", 25, campoDinheiro(QStringLiteral("VALOR_DUPLIC")), true),
            colunaBanco("Descricao", 60, campo(QStringLiteral("DESCRICAO_PGTO"))) });
    Registra_Layout(QStringLiteral("Copia_de_Cheque"), [m](const DadosLayout& d) {
        RelatorioBandas r = Monta_Listagem(m, d);
        // The band functions keep this pointer, not a copy of the rows, so the rows must outlive
        // the report built here.
        const LinhasRelatorio* l = d.linhas;
        const qreal largura = r.larguraUtil();
        const QString numero = QStringLiteral("NUMERO_CHEQUE");
        GrupoBandas g;
        // The group key is the cheque number as text. The totals below use the same key, so both
        // must change together.
        g.chave = [l, numero](int linha) { return l->texto(linha, numero); };
        g.manterJunto = true;
        g.cabecalho = [l, largura](int linha) {
            const auto t = [&](const char* coluna) { return l->texto(linha, QString::fromLatin1(coluna)); };
            // Only one of the two lines is filled. Words that fit in 31 characters print beside
            // the amount; longer ones go to the full-width row below. The unused row keeps its
            // height, so the header is equally tall in both cases.
            const ExtensoCopia extenso = Extenso_Copia(l->decimal(linha, QStringLiteral("VALOR")));
            Banda b;
            b.altura = 1;
            b.texto(QRectF(0, 1, 60, kLinhaBanco), QStringLiteral("Nr. Cheque : ") + t("NUMERO_CHEQUE"), fonteBanco(true));
            b.texto(QRectF(60, 1, 45, kLinhaBanco),
                QStringLiteral("Valor : ") + Formata_Dinheiro(l->decimal(linha, QStringLiteral("VALOR"))), fonteBanco(true));
            b.texto(QRectF(105, 1, largura - 105, kLinhaBanco), extenso.linha1, fonteBanco());
            // Closes the first row, whose three texts were placed by hand at 1. The next four rows
            // start at 5.5 and the header ends at 23.5.
            b.altura += kLinhaBanco;
            acrescenta(b, largura,
                { extenso.linha2, QStringLiteral("Data de Emissão : ") + t("EMISSAO"),
                    QStringLiteral("Banco : ") + t("NOMEBANCO") + QStringLiteral("   Conta: ") + t("NUMERO_CONTA")
                        + QStringLiteral("   Tipo : ") + t("TIPO"),
                    QStringLiteral("Nominal a : ") + t("NOMINAL") },
                false);
            return b;
        };
        // Each cheque's payables summed in one pass, not a pass over every row at each cheque's footer.
        QHash<QString, Decimal> totais;
        // With no rows pointer the loop is skipped and the totals stay empty. Payables of 100.00
        // and 50.00 under the same cheque number give 150.00 in that cheque's footer.
        for (int i = 0; l && i < l->quantidade(); ++i)
            totais[l->texto(i, numero)] += l->decimal(i, QStringLiteral("VALOR_DUPLIC"));
        // The totals are captured by value because the local table is gone by the time the footers
        // are drawn.
        g.rodape = [l, largura, numero, totais](int linha) {
            const Decimal total = totais.value(l->texto(linha, numero));
            Banda b;
            b.altura = 1;
            acrescenta(b, largura,
                { QStringLiteral("Total ... ") + Formata_Dinheiro(total),
                    QStringLiteral("Fica a tesouraria autorizada a efetuar o pagamento"),
                    QStringLiteral("Recebí o cheque descrito acima"), QString(),
                    QStringLiteral("___________________________     ___________________________     "
                                   "________________,_____,_____,______."),
                    QStringLiteral("Conferido                                          Pague-se"), QString(),
                    QStringLiteral("__________________________________"), QStringLiteral("Assinatura") },
                false);
            // Nine rows from 1 end at 41.5, so the rule falls at 42.5 and the band closes at 44.5,
            // leaving 2 between the rule and the next cheque.
            b.linha(0, b.altura + 1, largura, b.altura + 1, 0.3);
            b.altura += 3;
            return b;
        };
        r.grupos = { g };
        // Drops the summary Monta_Listagem may have set; each cheque already carries its total in
        // its own footer.
        r.sumario = nullptr;
        return r;
    });
}

} // namespace

// Fills the catalogue. A dialog finds its layouts by these names, as the returned cheques dialog
// does with "Cheques_Devolvidos", so renaming one here means changing the caller too.
void registrarLayoutsBancarios()
{
    // The widths add up to 190, as they do for the returned cheques, the bank movement and the
    // cheque copy. Widening a column means taking the same from another to keep that total.
    Registra_Listagem(QStringLiteral("Cheques_PreDatados"),
        modeloBanco("Cheques pré-datados",
            { QStringLiteral("ppLabel_SubTitulo"), QStringLiteral("L_Cliente"), QStringLiteral("L_Fornecedor") },
            { colunaBanco("Nr. Cheque", 20, campo(QStringLiteral("NUMERO_CHEQ"))),
                colunaBanco("Emitente", 36, campo(QStringLiteral("EMITENTE"))),
                colunaBanco("Observacao", 22, campo(QStringLiteral("OBS"))),
                colunaBanco("Fone", 17, campo(QStringLiteral("FONE1"))),
                colunaBanco("Bco", 7, campo(QStringLiteral("NUMERO_BANCO"))),
                colunaBanco("Agencia", 13, campo(QStringLiteral("AGENCIA"))),
                colunaBanco("Entrada", 14, dataCurta(QStringLiteral("DATA_ENTRADA"))),
                colunaBanco("Depósito", 14, dataCurta(QStringLiteral("DATA_DEPOSITO"))),
                colunaBanco("Baixa", 14, dataCurta(QStringLiteral("BAIXA"))),
                somaBanco("Valor", 19, QStringLiteral("VALOR_CHEQ")),
                colunaBanco("Status", 14, campoTraduzido(QStringLiteral("SITUACAO"), &Nome_Status_Cheq_Pre)) }));
    Registra_Listagem(QStringLiteral("Cheques_pre_receber_por_dia"),
        modeloBanco("Cheques pré a receber por dia", {},
            { colunaBanco("Vencimento", 30, campo(QStringLiteral("DATA_DEPOSITO"))),
                somaBanco("Valor", 35, QStringLiteral("TOTAL_DIA")) }));
    // C_Periodo is the label that TF_DI_CheqDev::atualiza fills with the period text.
    Registra_Listagem(QStringLiteral("Cheques_Devolvidos"),
        modeloBanco("Cheques devolvidos", { QStringLiteral("C_Periodo") },
            { colunaBanco("Data Dev.", 16, dataCurta(QStringLiteral("DATA_DEVOLUCAO"))),
                colunaBanco("Número Cheque", 24, campo(QStringLiteral("NUMERO_CHEQUE"))),
                somaBanco("Valor", 22, QStringLiteral("VALOR")),
                colunaBanco("Emitente", 50, campo(QStringLiteral("EMITENTE"))),
                colunaBanco("Fone", 24, campo(QStringLiteral("FONE"))),
                colunaBanco("Data Baixa", 16, dataCurta(QStringLiteral("DATA_BAIXA"))),
                colunaBanco("Observação", 38, campo(QStringLiteral("OBS"))) }));
    // Valor and Saldo are built with colunaBanco and campoDinheiro, not with somaBanco as the
    // amounts of the cheque listings are.
    Registra_Listagem(QStringLiteral("Movimento_Bancario"),
        modeloBanco("MOVIMENTO BANCÁRIO", { QStringLiteral("ppLabel_SubTitulo") },
            { colunaBanco("Data s", 20, campo(QStringLiteral("DATA_LCTO"))),
                colunaBanco("Status", 20, campoTraduzido(QStringLiteral("SITUACAO"), &Nome_Status_Mov_Banc)),
                colunaBanco("Lcto.", 14, campo(QStringLiteral("CHAVE_MOV_BANC")), true),
                colunaBanco("Nr. Doc.", 24, campo(QStringLiteral("NUMERO_DOC"))),
                colunaBanco("Valor", 22, campoDinheiro(QStringLiteral("VALOR")), true),
                colunaBanco("D/C", 13, campoTraduzido(QStringLiteral("DEBITO_CREDITO"), &Nome_Debito_Credito)),
                colunaBanco("Historico", 55, campo(QStringLiteral("HISTORICO"))),
                colunaBanco("Saldo", 22, campoDinheiro(QStringLiteral("SALDO")), true) }));
    ModeloListagem cheques = modeloBanco("Cheques a emitir / emitidos", { QStringLiteral("C_Titulo") }, {});
    cheques.ficha = { { CampoFicha { QStringLiteral("Código cheque :"), campo(QStringLiteral("CODIGO_CHEQUE")), 45 },
                          CampoFicha { QStringLiteral("Código banco :"), campo(QStringLiteral("CODIGO_BANCO")), 35 },
                          CampoFicha { QStringLiteral("Nr cheque :"), campo(QStringLiteral("NUMERO_CHEQUE")), 50 },
                          CampoFicha { QStringLiteral("Conta :"), campo(QStringLiteral("NUMERO_CONTA")), 40 } },
        { CampoFicha { QStringLiteral("Emissão :"), campo(QStringLiteral("EMISSAO")), 45 },
            CampoFicha { QStringLiteral("Nominal :"), campo(QStringLiteral("NOMINAL")), 125 } } };
    Registra_Listagem(QStringLiteral("Listagem_cheques_a_emitir"), cheques);
    registraFicha(QStringLiteral("Ficha_Razao_de_cheques_PreDatados"), "Ficha de razão de cheques pré-datados",
        "Entradas");
    registraFicha(QStringLiteral("Ficha_Razao_de_Cheques_Devolvidos"), "Ficha de razão de cheques devolvidos",
        "devovildos");
    registraCopia();
}

} // namespace pellurix::relatorios
