/*
 * Lists, prints and exports the NFS-e that a branch issued in a period. carregaNotas checks the
 * filters, reads the files into m_resultado and settles the client filter; from these two,
 * notasVisiveis derives the notes that the grid, the current-row fields and the report share, so
 * they agree on content and order. VisualizarNotas and an export read the files afresh, while the
 * other outputs take what the last reading left.
 */
#include "reports/fiscal/forms/TelaNotasServicoEmitidas.h"

#include "reports/fiscal/forms/ApoioTelasNotas.h"
#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/data/SqlGenerico.h"
#include "shared/numeros/FormatoNumero.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTextCursor>

namespace pellurix::relatorios {

using financeiro::novoEdit;

namespace {

// Paired by position with the values of celulasDaNfse; the number of titles also sets the grid's
// column count. A new column must go into both lists at the same place, and may shift
// kPrimeiraColunaValorNfse and the index 9 tested in mostraLista.
const char* const kTitulosGradeNfse[] = { "Nr.RPS", "Nr.NF", "Emissão", "Cliente", "Vr. Serv.", "% Aliq.", "Vr. ISSQN",
    "Vr. Desc.", "Vr. Ret.", "ISS Ret.", "BC", "Vr.tot.NF", "Chave NFe" };
// Index of "Vr. Serv.", counting from 0.
const int kPrimeiraColunaValorNfse = 4;

QString dataNfse(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Amounts and the rate share one two-decimal mask, so a total of 100.10 becomes "100,10".
QStringList celulasDaNfse(const NotaServicoEmitida& n)
{
    const auto valor = [](const Decimal& v) { return formatarComMascara(v, QStringLiteral(",##0.00")); };
    return { QString::number(n.numeroRps), QString::number(n.numero), dataNfse(n.emissao), n.nomeCliente,
        valor(n.servicos), valor(n.aliquota), valor(n.iss), valor(n.descontos()), valor(n.retencoes()), n.retido,
        valor(n.baseCalculo), valor(n.total), n.chave };
}

// An invalid date becomes a null QVariant, so the report row holds no value instead of an invalid
// QDate.
QVariant dataOuNula(const QDate& data)
{
    return data.isValid() ? QVariant(data) : QVariant();
}

// The values given to adiciona match l.colunas by position alone, so a column added or moved in
// one list needs the same change in the other. Amounts travel as Decimal inside the QVariant,
// unlike the grid's formatted text, and a note without a seller puts a null in COD_VEND.
LinhasRelatorio linhasDasNfse(const QList<NotaServicoEmitida>& notas)
{
    LinhasRelatorio l;
    l.colunas = { QStringLiteral("SERIE_NF"), QStringLiteral("DTEMISSAO"), QStringLiteral("CNPJ_CLIENTE"),
        QStringLiteral("NOME_CLIENTE"), QStringLiteral("STATUS"), QStringLiteral("CHAVE_NF"),
        QStringLiteral("VR_TOT_NF"), QStringLiteral("CANCELADO"), QStringLiteral("NF"), QStringLiteral("VR_SERV"),
        QStringLiteral("VR_BC_DEDUC"), QStringLiteral("VR_DESC_COND"), QStringLiteral("VR_DESC_INC"),
        QStringLiteral("VR_DESCONTOS"), QStringLiteral("VR_RET"), QStringLiteral("VR_ALIQ"), QStringLiteral("VR_ISS"),
        QStringLiteral("VR_ISS_RET"), QStringLiteral("SERV_DESC"), QStringLiteral("INF_CPL"), QStringLiteral("SERV_BC"),
        QStringLiteral("ISS_RETIDO"), QStringLiteral("NR_RPS"), QStringLiteral("DATA_CANC"), QStringLiteral("VR_PIS"),
        QStringLiteral("VR_CSLL"), QStringLiteral("VR_COFINS"), QStringLiteral("VR_INSS"), QStringLiteral("VR_IR"),
        QStringLiteral("VR_OUTRAS"), QStringLiteral("COD_VEND"), QStringLiteral("DATA_RPS"),
        QStringLiteral("DATA_COMPETENCIA") };
    const auto dinheiro = [](const Decimal& v) { return QVariant::fromValue(v); };
    for (const NotaServicoEmitida& n : notas)
        l.adiciona({ n.serie, n.emissao, n.cnpjCliente, n.nomeCliente, n.status, n.chave, dinheiro(n.total),
            n.cancelado, n.numero, dinheiro(n.servicos), dinheiro(n.deducoes), dinheiro(n.descontoCondicionado),
            dinheiro(n.descontoIncondicionado), dinheiro(n.descontos()), dinheiro(n.retencoes()), dinheiro(n.aliquota),
            dinheiro(n.iss), dinheiro(n.issRetido), n.discriminacao, n.informacoesComplementares,
            dinheiro(n.baseCalculo), n.retido, n.numeroRps, QVariant(), dinheiro(n.pis), dinheiro(n.csll),
            dinheiro(n.cofins), dinheiro(n.inss), dinheiro(n.ir), dinheiro(n.outrasRetencoes),
            n.vendedor ? QVariant(*n.vendedor) : QVariant(), dataOuNula(n.dataRps), dataOuNula(n.competencia) });
    return l;
}

} // namespace

TF_DI_VendasPorNFemitidasNFSe::TF_DI_VendasPorNFemitidasNFSe(QWidget* pai)
    : TelaNotasDaFilial(QStringLiteral("F_DI_VendasPorNFemitidasNFSe"),
        QStringLiteral("NFS-e's Emitidas (F_DI_VendasPorNFemitidas / TDI_NF_Emitidas)"), QStringLiteral("NFS-e"), true,
        pai)
{
    montaGradeELog();
    listaLayouts(QStringLiteral("Giro_de_venda_nfse_emitidas"));
    adicionaBotoes({}, QStringLiteral("Imprimir"), QStringLiteral("Exportar"), QStringLiteral("Exp. PDF"),
        QStringLiteral("Fechar"));
    // Only the object name changes: code still reaches the button through btnEnviarEmail, but a
    // search by object name has to use "btnExpExcel".
    btnEnviarEmail->setObjectName(QStringLiteral("btnExpExcel"));
    concluiMontagem();
}

// Fills rows 3 to 6 of filtros: the grid, the fields of the current note, the log's label and the
// log.
void TF_DI_VendasPorNFemitidasNFSe::montaGradeELog()
{
    DBGrid1 = new QTableWidget(0, int(std::size(kTitulosGradeNfse)), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    QStringList titulos;
    for (const char* titulo : kTitulosGradeNfse)
        titulos << QString::fromUtf8(titulo);
    DBGrid1->setHorizontalHeaderLabels(titulos);
    DBGrid1->setColumnWidth(3, 213);
    // The note key is the last column: each row carries it, but it stays out of sight.
    DBGrid1->setColumnHidden(DBGrid1->columnCount() - 1, true);
    filtros->addWidget(DBGrid1, 3, 0, 1, 6);
    filtros->setRowStretch(3, 1);

    auto* linhaAtual = new QHBoxLayout;
    edVendedor = novoEdit("edVendedor", this);
    edDataRPS = novoEdit("edDataRPS", this);
    edDtComp = novoEdit("edDtComp", this);
    const std::pair<const char*, QLineEdit*> campos[]
        = { { "Vendedor/Técnico", edVendedor }, { "Data RPS", edDataRPS }, { "Data Competência", edDtComp } };
    for (const auto& [rotulo, campo] : campos) {
        campo->setReadOnly(true);
        linhaAtual->addWidget(new QLabel(QString::fromUtf8(rotulo), this));
        linhaAtual->addWidget(campo, campo == edVendedor ? 3 : 1);
    }
    filtros->addLayout(linhaAtual, 4, 0, 1, 6);
    // Of the four numbers the signal sends, only the new row is taken. It is -1 when no cell is
    // current, which mostraLinhaAtual accepts.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int linha) { mostraLinhaAtual(linha); });

    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setFont(QFont(QStringLiteral("Lucida Sans Typewriter")));
    filtros->addWidget(new QLabel(QStringLiteral("Log do Relatório"), this), 5, 0);
    filtros->addWidget(Memo2, 6, 0, 1, 6);
}

// The row number is used as an index into notasVisiveis, which works because mostraLista fills the
// grid from that same list in that order; sorting the grid by itself would break the pairing. A
// row outside the list, such as -1, blanks the three fields.
void TF_DI_VendasPorNFemitidasNFSe::mostraLinhaAtual(int linha)
{
    const QList<NotaServicoEmitida> notas = notasVisiveis();
    if (linha < 0 || linha >= notas.size()) {
        edVendedor->clear();
        edDataRPS->clear();
        edDtComp->clear();
        return;
    }
    const NotaServicoEmitida& n = notas[linha];
    // The name is looked up by the seller's code, giving a text like "7 - TECNICO SETE"; without a
    // seller there is no lookup and the field is empty.
    edVendedor->setText(n.vendedor ? QString::number(*n.vendedor) + QStringLiteral(" - ")
                                         + MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"),
                                             QString::number(*n.vendedor), QStringLiteral("NOME"))
                                   : QString());
    edDataRPS->setText(dataNfse(n.dataRps));
    edDtComp->setText(dataNfse(n.competencia));
}

bool TF_DI_VendasPorNFemitidasNFSe::carregaNotas()
{
    // The old result and filter go first, so that a refused period or branch leaves notasVisiveis
    // empty instead of offering notes read under earlier filters.
    m_resultado.reset();
    m_filtroCliente.clear();
    // Both dates before any file is read: a blank or invalid date used to end the scan with a platform error.
    const std::optional<Periodo> periodo = periodoInformado();
    if (!periodo || !Confere_Codigo_Inteiro(C_FilialIni->text(), QStringLiteral("Filial")))
        return false;
    PedidoNotasServico pedido;
    // The dereference counts on Confere_Codigo_Inteiro having accepted this same text just above.
    pedido.filial = int(*Codigo_Inteiro(C_FilialIni->text()));
    pedido.inicial = periodo->inicial;
    pedido.final = periodo->final;
    // The option's index is cast straight to the enum, so the order of the radio options and the
    // values of FiltroCanceladas must stay in step.
    pedido.filtro = static_cast<FiltroCanceladas>(RG_Filtrar_NF_Canceladas->indice());
    ProgressoNaJanela progresso;
    m_resultado = Carrega_Listagem_NFSe(pedido, progresso);
    // Without a result the log is blanked too. A result with no notes is handled differently
    // below: false is returned as well, but its log stays on screen.
    if (!m_resultado) {
        Memo2->clear();
        return false;
    }
    Memo2->setPlainText(m_resultado->log.join(QLatin1Char('\n')));
    Memo2->moveCursor(QTextCursor::Start);
    if (m_resultado->notas.isEmpty())
        return false;
    // m_filtroCliente goes in by reference and the lambda reads it through notasVisiveis, so
    // m_resultado must be filled before this call. When the filter step returns false, the notes
    // and the log are both dropped and the list comes up empty.
    if (Aplica_Filtro_Cliente(C_ClienteFin->text(), m_filtroCliente, [this] { return !notasVisiveis().isEmpty(); }))
        return true;
    Memo2->clear();
    m_resultado->notas.clear();
    return false;
}

// An empty filter lets all notes through. Otherwise the comparison is exact text, so the filter
// and cnpjCliente must be written the same way, punctuation included.
QList<NotaServicoEmitida> TF_DI_VendasPorNFemitidasNFSe::notasVisiveis() const
{
    QList<NotaServicoEmitida> visiveis;
    if (!m_resultado)
        return visiveis;
    for (const NotaServicoEmitida& n : m_resultado->notas)
        if (m_filtroCliente.isEmpty() || n.cnpjCliente == m_filtroCliente)
            visiveis << n;
    return visiveis;
}

void TF_DI_VendasPorNFemitidasNFSe::mostraLista()
{
    const QList<NotaServicoEmitida> notas = notasVisiveis();
    DBGrid1->clearContents();
    DBGrid1->setRowCount(int(notas.size()));
    for (int linha = 0; linha < notas.size(); ++linha) {
        const QStringList celulas = celulasDaNfse(notas[linha]);
        // Only "N" in cancelado gives green; any other text, even an empty one, gives red. The
        // colour is applied to the whole row.
        const QColor cor = notas[linha].cancelado == QLatin1String("N") ? kVerdeNotaAutorizada : kVermelhoNotaCancelada;
        for (int coluna = 0; coluna < celulas.size(); ++coluna) {
            auto* item = new QTableWidgetItem(celulas[coluna]);
            // Column 9, "ISS Ret.", holds the text of n.retido rather than an amount, so it keeps
            // the default alignment.
            if (coluna >= kPrimeiraColunaValorNfse && coluna != 9)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            item->setForeground(cor);
            DBGrid1->setItem(linha, coluna, item);
        }
    }
    // With no rows there is no cell to select, so the current-note fields are blanked by a direct
    // call.
    if (notas.isEmpty())
        mostraLinhaAtual(-1);
    else
        DBGrid1->setCurrentCell(0, 0);
}

void TF_DI_VendasPorNFemitidasNFSe::VisualizarNotas()
{
    // carregaNotas leaves the log alone when the period or branch is refused, so the old text is
    // removed here.
    Memo2->clear();
    BtnVisualizar->setEnabled(false);
    // The guard enables the button again however the method ends, an exception included.
    const auto reabilita = qScopeGuard([this] { BtnVisualizar->setEnabled(true); });
    // The answer can be ignored: after a false, notasVisiveis is empty and mostraLista empties the
    // grid.
    carregaNotas();
    mostraLista();
}

std::optional<DadosLayout> TF_DI_VendasPorNFemitidasNFSe::atualiza(SaidaRelatorio saida)
{
    if (saida == SaidaRelatorio::Exportar) {
        // An export reads the files again; what it writes is what the list then shows.
        const bool haLinhas = carregaNotas();
        // Runs before the test of haLinhas, so a failed reading also empties the grid and the
        // screen never shows notes that were not exported.
        mostraLista();
        if (!haLinhas)
            return std::nullopt;
    } else if (!periodoInformado()) {
        // A print or preview does not read the files, but still needs a valid period in the
        // fields.
        return std::nullopt;
    }
    const QList<NotaServicoEmitida> notas = notasVisiveis();
    if (notas.isEmpty())
        return std::nullopt;
    // The rows go out through the inherited linhasAtuais; the returned DadosLayout carries just
    // the labels.
    linhasAtuais = linhasDasNfse(notas);
    DadosLayout dados;
    dados.rotulos.insert(QStringLiteral("ppLabel21"), QStringLiteral("NFS-e Emitidas"));
    dados.rotulos.insert(QStringLiteral("Titulo_Empresa"), tituloEmpresa());
    return dados;
}

// The period is passed as the text in the two date fields, not as parsed dates.
email::PedidoEmailRelatorio TF_DI_VendasPorNFemitidasNFSe::pedidoEmail(const QString& arquivo) const
{
    email::PedidoEmailRelatorio pedido;
    pedido.tela = email::TelaRelatorioEmail {
        email::TelaRelatorioEmail::Tipo::NFeEmitidas, arquivo, {}, C_DataIni->text(), C_DataFim->text()
    };
    return pedido;
}

} // namespace pellurix::relatorios
