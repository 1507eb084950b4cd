#include "reports/fiscal/forms/TelaNotasEmitidas.h"

#include "reports/fiscal/forms/ApoioTelasNotas.h"

#include "platform/Relogio.h"
#include "reports/finance/forms/ComponentesFinanceiros.h"
#include "reports/frame/EmissaoRelatorio.h"
#include "reports/listings/forms/GrupoOpcoes.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Espera.h"
#include "shared/forms/TF_TEFAguarde.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTextCursor>
#include <iterator>

namespace pellurix::relatorios {

using financeiro::novoBotao;
using financeiro::novoEdit;

namespace {

struct ColunaGradeNotas {
    const char* titulo;
    int largura; // 0: the grid's default
};

const ColunaGradeNotas kColunasGradeNotas[] = { { "Série/Nr.NF", 75 }, { "Emissão", 85 }, { "Cliente", 213 },
    { "Tipo", 63 }, { "CFOP", 41 }, { "Status", 72 }, { "Desconto", 0 }, { "Frete", 0 }, { "Icms ST", 0 },
    { "ICMS", 0 }, { "Vr.tot.NF", 80 }, { "Chave", 0 } };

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

TelaNotasEmitidas::TelaNotasEmitidas(ModeloNota modelo, const QString& nome, const QString& legenda, QWidget* pai)
    : TelaRelatorio(nome, legenda, QStringLiteral("DIALOGO_IMPRESSAO"), pai)
    , m_modelo(modelo)
{
    const bool nfe = modelo == ModeloNota::NFe;
    const QString sigla = nfe ? QStringLiteral("NFe") : QStringLiteral("NFCe");
    auto* intervalo = new QGroupBox(QStringLiteral(" Intervalo "), this);
    auto* grade = new QGridLayout(intervalo);
    C_DataIni = novoEdit("C_DataIni", intervalo, QStringLiteral("99/99/9999;_"));
    C_DataFim = novoEdit("C_DataFim", intervalo, QStringLiteral("99/99/9999;_"));
    grade->addWidget(new QLabel(QStringLiteral("Data inicial"), intervalo), 0, 0);
    grade->addWidget(C_DataIni, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data final"), intervalo), 0, 2);
    grade->addWidget(C_DataFim, 0, 3);
    filtros->addWidget(intervalo, 0, 0, 1, 4);
    for (QLineEdit* data : { C_DataIni, C_DataFim })
        validarAoEnter(data, [data] { return Valida_Data(data->text(), false); });

    RG_Filtrar_NF_Canceladas = new GrupoOpcoes(QStringLiteral("RG_Filtrar_NF_Canceladas"), QString(),
        { QStringLiteral("Listar todas \"%1\"").arg(sigla), QStringLiteral("Listar somente \"%1\" NÃO canceladas").arg(sigla),
            QStringLiteral("Listar somente \"%1\" canceladas").arg(sigla) },
        this);
    filtros->addWidget(RG_Filtrar_NF_Canceladas, 0, 4, 3, 2);

    C_FilialIni = novoEdit("C_FilialIni", this);
    C_FilialIni->setMaxLength(2);
    C_NomeFilialIni = novoEdit("C_NomeFilialIni", this);
    adicionaSeletor(1, 0, QStringLiteral("Filial"), C_FilialIni, C_NomeFilialIni, novoBotao("Btn_FilialIni", this),
        financeiro::seletorFilial());

    C_ClienteFin = novoEdit("C_ClienteFin", this);
    C_NomeClienteFin = novoEdit("C_NomeClienteFin", this);
    auto* botaoCliente = novoBotao("BtnClienteFin", this);
    if (nfe)
        C_ClienteFin->setToolTip(QStringLiteral("Informe CPF/CNPJ (Apenas Números)"));
    filtros->addWidget(new QLabel(nfe ? QStringLiteral("Cliente (CPF/CNPJ)") : QStringLiteral("Cliente"), this), 2, 0);
    filtros->addWidget(C_ClienteFin, 2, 1);
    filtros->addWidget(C_NomeClienteFin, 2, 2);
    filtros->addWidget(botaoCliente, 2, 3);
    C_NomeClienteFin->setReadOnly(true);
    C_NomeClienteFin->setFocusPolicy(Qt::NoFocus);
    botaoCliente->setFocusPolicy(Qt::NoFocus);
    botaoCliente->setFixedWidth(32);
    connect(C_ClienteFin, &QLineEdit::editingFinished, this, [this] { saiDoCliente(); });
    connect(botaoCliente, &QPushButton::clicked, this, [this] { escolheCliente(); });

    DBGrid1 = new QTableWidget(0, int(std::size(kColunasGradeNotas)), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    QStringList titulos;
    for (const ColunaGradeNotas& c : kColunasGradeNotas)
        titulos << QString::fromUtf8(c.titulo);
    titulos.last() = QStringLiteral("Chave ") + sigla;
    DBGrid1->setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        if (kColunasGradeNotas[i].largura > 0)
            DBGrid1->setColumnWidth(i, kColunasGradeNotas[i].largura);
    DBGrid1->setColumnHidden(DBGrid1->columnCount() - 1, true);
    QFont negrito = DBGrid1->horizontalHeader()->font();
    negrito.setBold(true);
    DBGrid1->horizontalHeader()->setFont(negrito);
    filtros->addWidget(DBGrid1, 3, 0, 1, 6);
    filtros->setRowStretch(3, 1);

    C_Chave = novoEdit("C_Chave", this);
    C_Chave->setReadOnly(true);
    filtros->addWidget(new QLabel(QStringLiteral("Chave da Nota Selecionada"), this), 4, 0);
    filtros->addWidget(C_Chave, 4, 1, 1, 5);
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
    // "Visualizar" fills the list instead of the preview: it is this screen's own button, first in the row.
    BtnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    connect(BtnVisualizar, &QPushButton::clicked, this, [this] { VisualizarNotas(); });
    static_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout())->insertWidget(0, BtnVisualizar);
    BT_ModoGrafico->setObjectName(QStringLiteral("BtnModoGrafico"));
    BT_ModoGrafico->setToolTip(QStringLiteral("Imprimir Modo Gráfico"));

    const QDate hoje = plataforma::hoje();
    C_DataIni->setText(hoje.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    C_DataFim->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    C_FilialIni->setText(QString::number(sessao().iCodigoFilial));
    mostraNome(C_FilialIni, C_NomeFilialIni, financeiro::seletorFilial());
    C_DataIni->setFocus();
}

void TelaNotasEmitidas::saiDoCliente()
{
    Sai_Do_Cliente_CpfCnpj(C_ClienteFin, C_NomeClienteFin);
}

void TelaNotasEmitidas::escolheCliente()
{
    Escolhe_Cliente_CpfCnpj(C_ClienteFin, C_NomeClienteFin);
}

bool TelaNotasEmitidas::carregaNotas()
{
    m_resultado.reset();
    m_filtroCliente.clear();
    m_ocultaPendentes = false;
    bListouNotas = false;
    // Both dates before any file is read: a blank or invalid date used to end the scan with a platform error.
    const std::optional<Periodo> periodo
        = Confere_Periodo(C_DataIni->text(), C_DataFim->text(), QStringLiteral("ERRO INTERVALO DE DATAS"));
    if (!periodo)
        return false;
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
    if (!m_resultado)
        return false;
    Memo2->setPlainText(m_resultado->log.join(QLatin1Char('\n')));
    Memo2->moveCursor(QTextCursor::Start);
    bListouNotas = m_resultado->listouNotas;
    if (!bListouNotas)
        return false;
    if (Aplica_Filtro_Cliente(C_ClienteFin->text(), m_filtroCliente, [this] { return !documentosVisiveis().isEmpty(); }))
        return true;
    Memo2->clear();
    m_resultado->documentos.clear();
    return false;
}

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
    const int colunaStatus = 5;
    for (int linha = 0; linha < documentos.size(); ++linha) {
        const QStringList celulas = celulasDaNota(documentos[linha]);
        for (int coluna = 0; coluna < celulas.size(); ++coluna) {
            auto* item = new QTableWidgetItem(celulas[coluna]);
            if (coluna >= 6 && coluna <= 10)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (coluna == colunaStatus)
                item->setForeground(celulas[coluna] == kStatusAutorizada ? QColor(0, 196, 0) : QColor(Qt::red));
            DBGrid1->setItem(linha, coluna, item);
        }
    }
    C_Chave->clear();
    if (!documentos.isEmpty())
        DBGrid1->setCurrentCell(0, 0);
}

void TelaNotasEmitidas::VisualizarNotas()
{
    Memo2->clear();
    BtnVisualizar->setEnabled(false);
    const auto reabilita = qScopeGuard([this] { BtnVisualizar->setEnabled(true); });
    carregaNotas();
    mostraLista();
}

QString TelaNotasEmitidas::tituloEmpresa() const
{
    return Titulo_Empresa_Notas(C_FilialIni->text(), C_DataIni->text(), C_DataFim->text());
}

std::optional<DadosLayout> TelaNotasEmitidas::atualiza(SaidaRelatorio saida)
{
    if (saida == SaidaRelatorio::Exportar) {
        // An export reads the files again; what it writes is what the list then shows.
        const bool haLinhas = carregaNotas();
        mostraLista();
        if (!haLinhas)
            return std::nullopt;
    } else if (!Confere_Periodo(C_DataIni->text(), C_DataFim->text(), QStringLiteral("ERRO INTERVALO DE DATAS"))) {
        return std::nullopt;
    }
    QList<DocumentoEmitido> impressos;
    for (const DocumentoEmitido& d : documentosVisiveis())
        if (!d.pendente())
            impressos << d;
    if (saida == SaidaRelatorio::Imprimir && !m_filtroCliente.isEmpty()) {
        m_ocultaPendentes = true;
        mostraLista();
    }
    if (impressos.isEmpty())
        return std::nullopt;
    linhasAtuais = linhasDasNotas(impressos);
    DadosLayout dados;
    dados.rotulos.insert(QStringLiteral("ppLabel21"),
        m_modelo == ModeloNota::NFe ? QStringLiteral("NFe Emitidas") : QStringLiteral("NFCe Emitidas"));
    dados.rotulos.insert(QStringLiteral("Titulo_Empresa"), tituloEmpresa());
    return dados;
}

QString TelaNotasEmitidas::arquivoExportacao(FormatoExportacao formato) const
{
    return nomeExportacao() + (formato == FormatoExportacao::PDF ? QStringLiteral(".PDF") : QStringLiteral(".XLS"));
}

QString TelaNotasEmitidas::pastaExportacao() const
{
    return sessao().sPastaSistema + QStringLiteral("Enviados\\");
}

email::PedidoEmailRelatorio TelaNotasEmitidas::pedidoEmail(const QString& arquivo) const
{
    email::PedidoEmailRelatorio pedido;
    pedido.tela = email::TelaRelatorioEmail { m_modelo == ModeloNota::NFe ? email::TelaRelatorioEmail::Tipo::NFeEmitidas
                                                                          : email::TelaRelatorioEmail::Tipo::NFCeEmitidas,
        arquivo, {}, C_DataIni->text(), C_DataFim->text() };
    return pedido;
}

bool TelaNotasEmitidas::teclasProprias(QKeyEvent* evento)
{
    if (evento->modifiers() == Qt::NoModifier && evento->key() == Qt::Key_F8) {
        VisualizarNotas();
        return true;
    }
    return TelaRelatorio::teclasProprias(evento);
}

TF_DI_VendasPorNFemitidas::TF_DI_VendasPorNFemitidas(QWidget* pai)
    : TelaNotasEmitidas(ModeloNota::NFe, QStringLiteral("F_DI_VendasPorNFemitidas"),
        QStringLiteral("NFs emitidas (F_DI_VendasPorNFemitidas / TDI_NF_Emitidas)"), pai)
{
}

TF_DI_VendasPorNFemitidasNFCe::TF_DI_VendasPorNFemitidasNFCe(QWidget* pai)
    : TelaNotasEmitidas(ModeloNota::NFCe, QStringLiteral("F_DI_VendasPorNFemitidasNFCe"),
        QStringLiteral("NFC Emitidas (F_DI_VendasPorNFemitidasNFCe / TDI_NF_EmitidasNFCe)"), pai)
{
}

} // namespace pellurix::relatorios
