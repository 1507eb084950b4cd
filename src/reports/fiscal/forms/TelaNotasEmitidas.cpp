/*
 * Scans a branch's NFe or NFCe documents, shows them in a grid with the scan's log, and prepares
 * the rows for print, export and e-mail. The screen's state is the last scan, the client filter
 * and the flag that hides pending documents; documentosVisiveis combines the three, and both grid
 * and output go through it. "Visualizar" and an export scan again, while the other outputs reuse
 * the last scan and give nothing when there was none.
 */
#include "reports/fiscal/forms/TelaNotasEmitidas.h"

#include "reports/fiscal/forms/ApoioTelasNotas.h"
#include "reports/frame/EmissaoRelatorio.h"
#include "reports/frame/forms/ComponentesFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/numeros/FormatoNumero.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTextCursor>
#include <iterator>

namespace pellurix::relatorios {

using financeiro::novoEdit;

namespace {

struct ColunaGradeNotas {
    const char* titulo;
    int largura; // 0: the grid's default
};

// The order is shared with celulasDaNota, and mostraLista addresses the status and money columns
// by number. The key has to stay last: the constructor renames and hides the last column and reads
// the key from it.
const ColunaGradeNotas kColunasGradeNotas[] = { { "Série/Nr.NF", 75 }, { "Emissão", 85 }, { "Cliente", 213 },
    { "Tipo", 63 }, { "CFOP", 41 }, { "Status", 72 }, { "Desconto", 0 }, { "Frete", 0 }, { "Icms ST", 0 },
    { "ICMS", 0 }, { "Vr.tot.NF", 80 }, { "Chave", 0 } };

QString siglaDoModeloNota(ModeloNota modelo)
{
    return modelo == ModeloNota::NFe ? QStringLiteral("NFe") : QStringLiteral("NFCe");
}

QString dinheiroNotas(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

QStringList celulasDaNota(const DocumentoEmitido& d)
{
    return { d.serieNF, d.emissao.toString(QStringLiteral("dd/MM/yyyy")), d.nomeCliente, d.tipo, d.cfop, d.status,
        dinheiroNotas(d.desconto), dinheiroNotas(d.frete), dinheiroNotas(d.icmsSubst), dinheiroNotas(d.icms),
        dinheiroNotas(d.total), d.chave };
}

// Names and values pair up by position, 17 of each, so a new field goes into both lists at the
// same place. The layout then finds them by name. Amounts stay Decimal inside the QVariant instead
// of becoming text.
LinhasRelatorio linhasDasNotas(const QList<DocumentoEmitido>& documentos)
{
    LinhasRelatorio l;
    l.colunas = { QStringLiteral("SERIE_NF"), QStringLiteral("DTEMISSAO"), QStringLiteral("CNPJ_CLIENTE"),
        QStringLiteral("NOME_CLIENTE"), QStringLiteral("STATUS"), QStringLiteral("FRETE"), QStringLiteral("DESCONTO"),
        QStringLiteral("ICMS_SUBST"), QStringLiteral("CHAVE_NF"), QStringLiteral("VR_TOT_NF"), QStringLiteral("ICMS"),
        QStringLiteral("PIS"), QStringLiteral("COFINS"), QStringLiteral("TIPO"), QStringLiteral("CFOP"),
        QStringLiteral("CANCELADO"), QStringLiteral("NF") };
    for (const DocumentoEmitido& d : documentos)
        l.adiciona({ d.serieNF, d.emissao, d.cnpjCliente, d.nomeCliente, d.status, QVariant::fromValue(d.frete),
            QVariant::fromValue(d.desconto), QVariant::fromValue(d.icmsSubst), d.chave, QVariant::fromValue(d.total),
            QVariant::fromValue(d.icms), QVariant::fromValue(d.pis), QVariant::fromValue(d.cofins), d.tipo, d.cfop,
            d.cancelado, d.numero });
    return l;
}

} // namespace

// The model decides the differences between the two screens: the wording of the options, the
// CPF/CNPJ hint on the client field, the log box and the buttons.
TelaNotasEmitidas::TelaNotasEmitidas(ModeloNota modelo, const QString& nome, const QString& legenda, QWidget* pai)
    : TelaNotasDaFilial(nome, legenda, siglaDoModeloNota(modelo), modelo == ModeloNota::NFe, pai)
    , m_modelo(modelo)
{
    const bool nfe = modelo == ModeloNota::NFe;
    DBGrid1 = new QTableWidget(0, int(std::size(kColunasGradeNotas)), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    QStringList titulos;
    for (const ColunaGradeNotas& c : kColunasGradeNotas)
        titulos << QString::fromUtf8(c.titulo);
    // Has to come before the headings are set, turning "Chave" into "Chave NFe" or "Chave NFCe".
    titulos.last() = QStringLiteral("Chave ") + siglaDoModeloNota(modelo);
    DBGrid1->setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        if (kColunasGradeNotas[i].largura > 0)
            DBGrid1->setColumnWidth(i, kColunasGradeNotas[i].largura);
    // Hidden but still filled, since the field below the grid reads the selected note's key from
    // it.
    DBGrid1->setColumnHidden(DBGrid1->columnCount() - 1, true);
    QFont negrito = DBGrid1->horizontalHeader()->font();
    negrito.setBold(true);
    DBGrid1->horizontalHeader()->setFont(negrito);
    filtros->addWidget(DBGrid1, 3, 0, 1, 6);
    // The grid's row is the one given a stretch, so it takes the spare height when the window
    // grows.
    filtros->setRowStretch(3, 1);

    C_Chave = novoEdit("C_Chave", this);
    C_Chave->setReadOnly(true);
    filtros->addWidget(new QLabel(QStringLiteral("Chave da Nota Selecionada"), this), 4, 0);
    filtros->addWidget(C_Chave, 4, 1, 1, 5);
    // The row is -1 when no cell is current, and a row may have no item yet; both leave the key
    // field empty.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int linha) {
        const QTableWidgetItem* chave = linha < 0 ? nullptr : DBGrid1->item(linha, DBGrid1->columnCount() - 1);
        C_Chave->setText(chave ? chave->text() : QString());
    });

    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(nfe);
    if (nfe)
        Memo2->setFont(QFont(QStringLiteral("Lucida Sans Typewriter")));
    filtros->addWidget(new QLabel(QStringLiteral("Log do Relatório"), this), 5, 0);
    filtros->addWidget(Memo2, 6, 0, 1, 6);

    listaLayouts(QStringLiteral("Giro_de_venda_nf_emitidas"));
    if (nfe) {
        adicionaBotoes({}, QStringLiteral("Imprimir"), QStringLiteral("Exportar"), QStringLiteral("Exp. PDF"),
            QStringLiteral("Fechar"));
        btnEnviarEmail->setObjectName(QStringLiteral("btnExpExcel"));
        btnEnviarEmail->setToolTip(QStringLiteral("Enviar Email"));
        btnExpPDF->setToolTip(QStringLiteral("Enviar Email"));
    } else {
        adicionaBotoes({}, QStringLiteral("Imprimir"), {}, QStringLiteral("Enviar"), QStringLiteral("Fechar"));
        btnExpPDF->setObjectName(QStringLiteral("btnEnviar"));
        btnExpPDF->setToolTip(QStringLiteral("Enviar Email"));
    }
    // Comes after adicionaBotoes, because it inserts "Visualizar" into the row of buttons.
    concluiMontagem();
    BT_ModoGrafico->setToolTip(QStringLiteral("Imprimir Modo Gráfico"));
}

// Runs the checks, the scan and the client filter in that order, and returns true only when the
// report can go ahead. It does not touch the grid, so callers follow it with mostraLista whatever
// the result.
bool TelaNotasEmitidas::carregaNotas()
{
    // Dropped before the checks, so that a refused period or branch leaves an empty list and not
    // the previous scan's notes under new filters.
    m_resultado.reset();
    m_filtroCliente.clear();
    m_ocultaPendentes = false;
    bListouNotas = false;
    // Both dates before any file is read: a blank or invalid date used to end the scan with a platform error.
    const std::optional<Periodo> periodo = periodoInformado();
    if (!periodo)
        return false;
    // Guards the dereference of Codigo_Inteiro further down.
    if (!Confere_Codigo_Inteiro(C_FilialIni->text(), QStringLiteral("Filial")))
        return false;
    PedidoNotasEmitidas pedido;
    pedido.modelo = m_modelo;
    pedido.filial = int(*Codigo_Inteiro(C_FilialIni->text()));
    pedido.inicial = periodo->inicial;
    pedido.final = periodo->final;
    pedido.filtro = static_cast<FiltroCanceladas>(RG_Filtrar_NF_Canceladas->indice());
    ProgressoNaJanela progresso;
    m_resultado = Carrega_Listagem_XML(pedido, progresso);
    // The scan stopped without a result, so there is no new log to show.
    if (!m_resultado)
        return false;
    // Shown before the test below, so the user can read the log even when the scan listed no
    // notes.
    Memo2->setPlainText(m_resultado->log.join(QLatin1Char('\n')));
    Memo2->moveCursor(QTextCursor::Start);
    bListouNotas = m_resultado->listouNotas;
    if (!bListouNotas)
        return false;
    // The callback goes through documentosVisiveis, which reads m_filtroCliente and m_resultado;
    // both are already set when it runs.
    if (Aplica_Filtro_Cliente(C_ClienteFin->text(), m_filtroCliente, [this] { return !documentosVisiveis().isEmpty(); }))
        return true;
    // The user declined to go on without the client: log and documents go, so the grid comes out
    // empty.
    Memo2->clear();
    m_resultado->documentos.clear();
    return false;
}

// An empty filter lets every client through; otherwise the document must equal the filter exactly.
// Pending documents disappear only once m_ocultaPendentes is set.
QList<DocumentoEmitido> TelaNotasEmitidas::documentosVisiveis() const
{
    QList<DocumentoEmitido> visiveis;
    if (!m_resultado)
        return visiveis;
    for (const DocumentoEmitido& d : m_resultado->documentos)
        if ((m_filtroCliente.isEmpty() || d.cnpjCliente == m_filtroCliente) && !(m_ocultaPendentes && d.pendente()))
            visiveis << d;
    return visiveis;
}

void TelaNotasEmitidas::mostraLista()
{
    const QList<DocumentoEmitido> documentos = documentosVisiveis();
    DBGrid1->clearContents();
    DBGrid1->setRowCount(int(documentos.size()));
    // Counted from 0 in kColunasGradeNotas; the money columns, "Desconto" to "Vr.tot.NF", are 6 to
    // 10 in the same count.
    const int colunaStatus = 5;
    for (int linha = 0; linha < documentos.size(); ++linha) {
        const QStringList celulas = celulasDaNota(documentos[linha]);
        for (int coluna = 0; coluna < celulas.size(); ++coluna) {
            auto* item = new QTableWidgetItem(celulas[coluna]);
            if (coluna >= 6 && coluna <= 10)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A text other than the authorised one is painted red.
            if (coluna == colunaStatus)
                item->setForeground(
                    celulas[coluna] == kStatusAutorizada ? kVerdeNotaAutorizada : kVermelhoNotaCancelada);
            // The table takes ownership of the item.
            DBGrid1->setItem(linha, coluna, item);
        }
    }
    // An empty list selects no cell, so the old key is cleared by hand. Otherwise selecting the
    // first row fires currentCellChanged, which fills the key and needs the items in place by
    // then.
    C_Chave->clear();
    if (!documentos.isEmpty())
        DBGrid1->setCurrentCell(0, 0);
}

void TelaNotasEmitidas::VisualizarNotas()
{
    Memo2->clear();
    BtnVisualizar->setEnabled(false);
    // Re-enables the button on every way out; while it is disabled, a second click cannot start a
    // scan inside the first.
    const auto reabilita = qScopeGuard([this] { BtnVisualizar->setEnabled(true); });
    // The result can be ignored: a failed load leaves nothing visible, and the list below shows
    // just that.
    carregaNotas();
    mostraLista();
}

// Returning nothing stops the output. The rows go to linhasAtuais and the labels to the returned
// data, which the layout reads.
std::optional<DadosLayout> TelaNotasEmitidas::atualiza(SaidaRelatorio saida)
{
    if (saida == SaidaRelatorio::Exportar) {
        // An export reads the files again; what it writes is what the list then shows.
        const bool haLinhas = carregaNotas();
        // Refreshed before the test, so a failed reload does not leave the old notes on the
        // screen.
        mostraLista();
        if (!haLinhas)
            return std::nullopt;
    } else if (!periodoInformado()) {
        return std::nullopt;
    }
    QList<DocumentoEmitido> impressos;
    // Pending documents can appear in the grid but are left out of the output.
    for (const DocumentoEmitido& d : documentosVisiveis())
        if (!d.pendente())
            impressos << d;
    // After printing for one client the grid drops the pending documents too, matching the paper;
    // the flag holds until the next scan.
    if (saida == SaidaRelatorio::Imprimir && !m_filtroCliente.isEmpty()) {
        m_ocultaPendentes = true;
        mostraLista();
    }
    if (impressos.isEmpty())
        return std::nullopt;
    linhasAtuais = linhasDasNotas(impressos);
    DadosLayout dados;
    // The layout takes its title from this label.
    dados.rotulos.insert(QStringLiteral("ppLabel21"),
        m_modelo == ModeloNota::NFe ? QStringLiteral("NFe Emitidas") : QStringLiteral("NFCe Emitidas"));
    dados.rotulos.insert(QStringLiteral("Titulo_Empresa"), tituloEmpresa());
    return dados;
}

email::PedidoEmailRelatorio TelaNotasEmitidas::pedidoEmail(const QString& arquivo) const
{
    email::PedidoEmailRelatorio pedido;
    pedido.tela = email::TelaRelatorioEmail { m_modelo == ModeloNota::NFe ? email::TelaRelatorioEmail::Tipo::NFeEmitidas
                                                                          : email::TelaRelatorioEmail::Tipo::NFCeEmitidas,
        arquivo, {}, C_DataIni->text(), C_DataFim->text() };
    return pedido;
}

// Fixes the model as NFe; the rest of the behaviour comes from the base class.
TF_DI_VendasPorNFemitidas::TF_DI_VendasPorNFemitidas(QWidget* pai)
    : TelaNotasEmitidas(ModeloNota::NFe, QStringLiteral("F_DI_VendasPorNFemitidas"),
        QStringLiteral("NFs emitidas (F_DI_VendasPorNFemitidas / TDI_NF_Emitidas)"), pai)
{
}

// The same screen with the model fixed as NFCe, which also selects the e-mail type and the printed
// title.
TF_DI_VendasPorNFemitidasNFCe::TF_DI_VendasPorNFemitidasNFCe(QWidget* pai)
    : TelaNotasEmitidas(ModeloNota::NFCe, QStringLiteral("F_DI_VendasPorNFemitidasNFCe"),
        QStringLiteral("NFC Emitidas (F_DI_VendasPorNFemitidasNFCe / TDI_NF_EmitidasNFCe)"), pai)
{
}

} // namespace pellurix::relatorios
