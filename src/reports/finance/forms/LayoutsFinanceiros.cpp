/*
 * Describes the printed listings of the financial reports as column lists, label names and group
 * rules, and registers them under the names the screens ask for. Most of the models are fixed and
 * registered as data; the receivables one is built at print time because its columns and grouping
 * depend on options sent by the screen. The label names have to match the keys the screens insert
 * into DadosLayout::rotulos. The column names have to exist in the rows the queries return.
 */
#include "reports/finance/forms/LayoutsFinanceiros.h"

#include "reports/finance/DuplicatasReceber.h"
#include "reports/finance/ValesFuncionarios.h"
#include "reports/frame/forms/ModeloListagem.h"

namespace pellurix::relatorios {
namespace {

constexpr auto kEsquerdaFin = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kDireitaFin = Qt::AlignRight | Qt::AlignVCenter;

// Titles are decoded as UTF-8 because some carry accents, such as "Emissão"; the width and the
// value source pass through unchanged.
ColunaListagem colunaFin(const char* titulo, qreal largura, ValorDaLinha valor, Qt::Alignment alinhamento = kEsquerdaFin)
{
    return colunaDoValor(QString::fromUtf8(titulo), largura, std::move(valor), alinhamento);
}

// A money column totalled in the groups' footers and the summary.
ColunaListagem dinheiroFin(const char* titulo, qreal largura, const char* coluna)
{
    return colunaDinheiro(QString::fromUtf8(titulo), largura, QString::fromLatin1(coluna), true);
}

// The prefix and the value source are captured by copy, since the returned function is called long
// after this one's arguments are gone.
ValorDaLinha textoFixo(const QString& prefixo, ValorDaLinha valor)
{
    return [prefixo, valor](const LinhasRelatorio& l, int linha) { return prefixo + valor(l, linha); };
}

void registraReceber()
{
    // Registered as a function instead of a finished model, so the options are read anew for every
    // run.
    Registra_Layout(QStringLiteral("Duplicata_a_Receber"), [](const DadosLayout& d) {
        // A missing option reads as false, so a caller that sends none gets NOME_FANTASIA here and
        // the grouping by due date below.
        const QString colunaNome = d.opcoes.value(QStringLiteral("razaoSocial")).toBool() ? QStringLiteral("NOME")
                                                                                           : QStringLiteral("NOME_FANTASIA");
        ModeloListagem m;
        m.titulo = QStringLiteral("Duplicatas / Boletas a Receber");
        m.rotulos = { QStringLiteral("ppLabel_SubTitulo"), QStringLiteral("Tit_Gr_Cliente") };
        m.colunas = { colunaFin("Cliente", 42, campo(colunaNome)),
            colunaFin("Nr. Documento", 24, campo(QStringLiteral("NUMERO_DUPLIC"))),
            colunaFin("Stat.", 12, campoTraduzido(QStringLiteral("SITUACAO"), &Nome_Status_Receber)),
            colunaFin("Emiss.", 17, campo(QStringLiteral("DATA_EMISSAO"))),
            colunaFin("Vcto", 17, campo(QStringLiteral("DATA_VENCIMENTO"))),
            colunaFin("Pgto", 17, campo(QStringLiteral("DATA_PAGAMENTO"))), dinheiroFin("Vr.Doc", 19, "VALOR"),
            dinheiroFin("Vr.Rec.", 19, "VALOR_RECEBIDO"), colunaFin("Nosso Nr.", 23, campo(QStringLiteral("NOSSO_NUMERO"))) };
        // The key, the title and the footer of a group use the same column, so the texts around a
        // group name the value it was grouped on.
        if (d.opcoes.value(QStringLiteral("agruparPorCliente")).toBool()) {
            m.chaveGrupo = campo(colunaNome);
            m.tituloGrupo = textoFixo(QStringLiteral("CLIENTE: "), campo(colunaNome));
            m.rodapeGrupo = textoFixo(QStringLiteral(">>>> Total para o cliente ... "), campo(colunaNome));
        } else {
            m.chaveGrupo = campo(QStringLiteral("DATA_VENCIMENTO"));
            m.tituloGrupo = textoFixo(QStringLiteral(" Vencimento "), campo(QStringLiteral("DATA_VENCIMENTO")));
            m.rodapeGrupo =
                textoFixo(QStringLiteral(">>>> Total até o vencimento ..  "), campo(QStringLiteral("DATA_VENCIMENTO")));
        }
        m.rotuloTotais = QStringLiteral("Total Documentos / Total Recebido:");
        return Monta_Listagem(m, d);
    });
}

void registraPagar()
{
    // Registers four layouts, one for each pairing of style and detail. They share the
    // "Contas_a_Pagar_" prefix by which TF_DI_DupPagar lists them.
    for (const bool sintetico : { false, true })
        for (const bool detalhado : { false, true }) {
            ModeloListagem m;
            m.titulo = sintetico ? QStringLiteral("Contas a pagar (Sintético)") : QStringLiteral("Contas a pagar (Analítico)");
            m.rotulos = { QStringLiteral("SubTitulo"), QStringLiteral("CentroCusto"), QStringLiteral("Fornecedor"),
                QStringLiteral("Banco"), QStringLiteral("Filial") };
            // The detailed text column is paid for by narrowing others. The analytic widths add up
            // to 166 plain and 186 detailed, the synthetic ones to 179 and 195, so a wider column
            // here has to be weighed against the page.
            const qreal historico = detalhado ? 26 : 40;
            m.colunas = { colunaFin("Historico / Fornec.", historico, campo(QStringLiteral("HISTORICO"))) };
            if (detalhado) {
                ColunaListagem d = colunaFin("Hist. detalhado", sintetico ? 30 : 34, campo(QStringLiteral("HISTORICO_DETALHADO")));
                d.memo = true;
                m.colunas << d;
            }
            m.colunas << colunaFin("C.C.", 9, campoComZeros(QStringLiteral("CCUSTO"), 3), kDireitaFin)
                      << colunaFin("St", 7, campo(QStringLiteral("NOMESITUACAO")))
                      << colunaFin("Tipo > Nr. doc", sintetico ? 24 : 28, campo(QStringLiteral("DOCTO_COMPOSTO")));
            // Only the synthetic style needs the due date as a column; the analytic one shows it
            // in the group title.
            if (sintetico)
                m.colunas << colunaFin("Vencto", 17, campo(QStringLiteral("DATA_VENCIMENTO")));
            m.colunas << colunaFin("Emissão", 17, campo(QStringLiteral("DATA_EMISSAO")))
                      << colunaFin("Dt. Pgto", 17, campo(QStringLiteral("DATA_PAGAMENTO")))
                      << dinheiroFin("Valor", 20, "VALOR") << dinheiroFin("Vr. Pago", 20, "VALOR_PAGO")
                      << colunaFin("Bco", 8, campoComZeros(QStringLiteral("NUMERO_BANCO"), 3), kDireitaFin);
            // The synthetic style leaves the group fields unset and prints one run of rows with
            // the final totals.
            if (!sintetico) {
                m.chaveGrupo = campo(QStringLiteral("DATA_VENCIMENTO"));
                m.tituloGrupo = textoFixo(QStringLiteral("Vencimento: "), campo(QStringLiteral("DATA_VENCIMENTO")));
                m.rodapeGrupo =
                    textoFixo(QStringLiteral("Sub-total do vencimento : "), campo(QStringLiteral("DATA_VENCIMENTO")));
            }
            // Only the widest of the four, at 195, is turned to landscape.
            m.paisagem = sintetico && detalhado;
            m.rotuloTotais = QStringLiteral("Total Geral   >>>  Valor: / Valor pago:");
            // Gives Contas_a_Pagar_Analitico, Contas_a_Pagar_Analitico1, Contas_a_Pagar_Sintetico
            // and Contas_a_Pagar_Sintetico1. The payables screen selects by these names, so a
            // change here must be made there too.
            const QString nome = (sintetico ? QStringLiteral("Contas_a_Pagar_Sintetico") : QStringLiteral("Contas_a_Pagar_Analitico"))
                + (detalhado ? QStringLiteral("1") : QString());
            Registra_Listagem(nome, m);
        }
}

void registraVales()
{
    ModeloListagem m;
    m.titulo = QStringLiteral("VALES DE FUNCIONARIOS");
    m.rotulos = { QStringLiteral("C_Titulo"), QStringLiteral("C_Periodo") };
    m.colunas = { colunaFin("Data do Vale", 25, campo(QStringLiteral("DATA_EMISSAO"))),
        colunaFin("Nr. do Vale", 22, campoComZeros(QStringLiteral("NUMERO_VALE"), 5), kDireitaFin),
        colunaFin("Tipo ", 20, campoTraduzido(QStringLiteral("SITUACAO"), &Nome_Situacao_Vale)),
        dinheiroFin("  Valor", 28, "VALOR"),
        colunaFin("Data Baixa", 25, campo(QStringLiteral("DATA_BAIXA"))) };
    // Groups on the code and not on the printed name, so two employees with the same name keep
    // separate subtotals. Consulta_Vales sorts by this code first, which keeps an employee's rows
    // together.
    m.chaveGrupo = campo(QStringLiteral("CODIGO_FUNCIONARIO"));
    m.tituloGrupo = campo(QStringLiteral("NOME"));
    // The footer text is the same for every group, so the row is ignored.
    m.rodapeGrupo = [](const LinhasRelatorio&, int) { return QStringLiteral("Sub-Total"); };
    m.manterGrupoJunto = true;
    m.rotuloTotais = QStringLiteral("Total Geral   ");
    Registra_Listagem(QStringLiteral("Vales"), m);
}

void registraLotes()
{
    ModeloListagem m;
    m.titulo = QStringLiteral("Lançamentos de lotes de cartões de crédito");
    m.rotulos = { QStringLiteral("C_Titulo") };
    m.colunas = { colunaFin("Ordem", 13, campoComZeros(QStringLiteral("ORDEM"), 6), kDireitaFin),
        colunaFin("Cliente", 36, campo(QStringLiteral("NOME_CLIENTE"))),
        colunaFin("Nr Cartão", 22, campo(QStringLiteral("NR_CARTAO"))),
        colunaFin("Venda", 17, campo(QStringLiteral("DATA_VENDA"))),
        colunaFin("Depósito", 17, campo(QStringLiteral("DATA_DEPOSITO"))),
        colunaFin("Baixa", 17, campo(QStringLiteral("DATA_BAIXA"))),
        colunaFin("Lote/ID/Parc", 20, campo(QStringLiteral("NUMERO_LOTE"))), dinheiroFin("Vr Bruto", 18, "VALOR_LOTE"),
        dinheiroFin("Vr Liquído", 18, "VALOR_LIQUIDO"), colunaFin("Sit.", 8, campo(QStringLiteral("SITUACAO_LOTE"))) };
    m.chaveGrupo = campo(QStringLiteral("CODIGO_ADM"));
    // Written as a lambda because the title joins two columns: code 12 with the name VISA prints
    // "*** Administradora : 12 VISA".
    m.tituloGrupo = [](const LinhasRelatorio& l, int linha) {
        return QStringLiteral("*** Administradora : ") + l.texto(linha, QStringLiteral("CODIGO_ADM")) + QLatin1Char(' ')
            + l.texto(linha, QStringLiteral("NOME_ADM"));
    };
    m.manterGrupoJunto = true;
    m.rotuloTotais = QStringLiteral("Total Geral de todas Administradoras...");
    Registra_Listagem(QStringLiteral("Lotes_de_cartoes_a_receber"), m);
}

} // namespace

// Registers seven layouts in all: one for receivables, four for payables, one for vouchers and one
// for card batches. A new financial layout needs its own call here to become known to the screens.
void registrarLayoutsFinanceiros()
{
    registraReceber();
    registraPagar();
    registraVales();
    registraLotes();
}

} // namespace pellurix::relatorios
