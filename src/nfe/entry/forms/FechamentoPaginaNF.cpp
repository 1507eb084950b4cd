#include "nfe/entry/forms/FechamentoPaginaNF.h"

#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/PlanosFechamentoNF.h"
#include "platform/Relogio.h"
#include "shared/numeros/Numeros.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
enum ColunaPlano { ColCodigo, ColNome, ColVencimento, ColValor };

QString dinheiro(const Decimal& valor)
{
    return valor.toString(2, Arredondamento::MeioParaPar).replace(QLatin1Char('.'), QLatin1Char(','));
}

Decimal valorDigitado(const QString& texto)
{
    return lerNumero(QString(texto).remove(QLatin1Char('.')).trimmed()).value_or(Decimal());
}
} // namespace

FechamentoPaginaNF::FechamentoPaginaNF(
    QWidget* pai, nfe::NotaEntrada& nota, std::function<void()> gravar, std::function<void()> atualizar)
    : QWidget(pai)
    , m_nota(nota)
    , m_atualizar(std::move(atualizar))
{
    auto* layout = new QVBoxLayout(this);

    // The carrier: the code looked up on leaving it (an unknown one opens the look-up, none is "1").
    auto* transporte = new QGroupBox(QStringLiteral("T R A N S P O R T A D O R"), this);
    auto* formTransporte = new QFormLayout(transporte);
    m_transportadora = edicao("C_Transportadora", 5);
    m_transportadora->setValidator(new QIntValidator(0, 99999, m_transportadora));
    m_transportadora->setMaximumWidth(70);
    auto* consultar = new QPushButton(QStringLiteral("..."), transporte);
    consultar->setObjectName(QStringLiteral("Consultar_Transport"));
    consultar->setToolTip(QStringLiteral("Consultar transportadoras"));
    consultar->setMaximumWidth(32);
    m_transportadoraNome = edicao("C_TransportadoraNome", 50);
    m_placa = edicao("C_Placa", 8);
    m_placa->setMaximumWidth(90);
    auto* linhaTransp = new QHBoxLayout;
    linhaTransp->addWidget(m_transportadora);
    linhaTransp->addWidget(consultar);
    linhaTransp->addWidget(m_transportadoraNome, 1);
    linhaTransp->addWidget(new QLabel(QStringLiteral("Placa:"), transporte));
    linhaTransp->addWidget(m_placa);
    formTransporte->addRow(QStringLiteral("Transportadora:"), linhaTransp);
    m_fretePorConta = new QComboBox(transporte);
    m_fretePorConta->setObjectName(QStringLiteral("C_FretePorConta"));
    m_fretePorConta->addItems(
        { QStringLiteral("0-Por conta do Remetente (CIF);"), QString::fromUtf8("1-Por conta do Destinatário (FOB);"),
            QStringLiteral("2-Por conta de Terceiros;"), QString::fromUtf8("3-Transp. Próprio por conta do Remetente;"),
            QString::fromUtf8("4-Transp. Próprio por conta do Destinatário;"), QStringLiteral("9-Sem frete") });
    m_vrFrete = edicao("C_VrFrete", 20);
    m_vrFrete->setMaximumWidth(110);
    auto* linhaFrete = new QHBoxLayout;
    linhaFrete->addWidget(m_fretePorConta, 1);
    auto* rotuloFrete = new QLabel(QStringLiteral("Frete ( + )"), transporte);
    rotuloFrete->setObjectName(QStringLiteral("L_Frete"));
    linhaFrete->addWidget(rotuloFrete);
    linhaFrete->addWidget(m_vrFrete);
    formTransporte->addRow(QStringLiteral("Frete por conta:"), linhaFrete);
    layout->addWidget(transporte);

    auto* volumes = new QGroupBox(QStringLiteral("V O L U M E S"), this);
    auto* linhaVol = new QHBoxLayout(volumes);
    m_qtde = edicao("C_Qtde", 15);
    m_especie = edicao("C_EspecieVolumes", 60);
    m_marca = edicao("C_MarcaVol", 60);
    m_numeroVol = edicao("C_NumeroVol", 60);
    m_pesoBruto = edicao("C_PesoBruto", 20);
    m_pesoLiquido = edicao("C_PesoLiquido", 20);
    for (const auto& [rotulo, campo] : { std::pair { "Qtde:", m_qtde }, std::pair { "Espécie:", m_especie },
             std::pair { "Marca:", m_marca }, std::pair { "Número:", m_numeroVol },
             std::pair { "Peso bruto:", m_pesoBruto }, std::pair { "Peso líquido:", m_pesoLiquido } }) {
        linhaVol->addWidget(new QLabel(QString::fromUtf8(rotulo), volumes));
        linhaVol->addWidget(campo, 1);
    }
    layout->addWidget(volumes);

    m_totais = new QLabel(this);
    m_totais->setObjectName(QStringLiteral("LbTotalICMS"));
    layout->addWidget(m_totais);

    auto* pagamento = new QGroupBox(QStringLiteral("FORMAS DE PAGAMENTO"), this);
    auto* layoutPg = new QVBoxLayout(pagamento);
    m_planos = new QTableWidget(0, 4, pagamento);
    m_planos->setObjectName(QStringLiteral("C_Planos"));
    m_planos->setHorizontalHeaderLabels({ QString::fromUtf8("Código"), QStringLiteral("Plano de pagamento"),
        QStringLiteral("Vencimento"), QStringLiteral("Valor") });
    m_planos->horizontalHeader()->setSectionResizeMode(ColNome, QHeaderView::Stretch);
    m_planos->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_planos->setSelectionMode(QAbstractItemView::SingleSelection);
    layoutPg->addWidget(m_planos);
    auto* botoesPg = new QHBoxLayout;
    const auto botao = [&](const char* nome, const char* texto, void (FechamentoPaginaNF::*acao)()) {
        auto* b = new QPushButton(QString::fromUtf8(texto), pagamento);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, acao);
        botoesPg->addWidget(b);
    };
    botao("PesquisaPlano", "Incluir F3", &FechamentoPaginaNF::incluirPlano);
    botao("BtnAlterarFormaPgto", "Alterar F7", &FechamentoPaginaNF::alterarPlano);
    botao("B_Excluir_plano", "Excluir F9", &FechamentoPaginaNF::excluirPlano);
    botao("B_Gerar_parcela", "Gerar parcelas F4", &FechamentoPaginaNF::gerarParcelas);
    botoesPg->addStretch();
    m_falta = new QLabel(pagamento);
    m_falta->setObjectName(QStringLiteral("lbFalta"));
    botoesPg->addWidget(m_falta);
    m_totalPlanos = new QLabel(pagamento);
    m_totalPlanos->setObjectName(QStringLiteral("DBEdit1"));
    botoesPg->addWidget(m_totalPlanos);
    layoutPg->addLayout(botoesPg);
    layout->addWidget(pagamento, 1);

    auto* linhaGravar = new QHBoxLayout;
    auto* total = new QLabel(this);
    total->setObjectName(QStringLiteral("C_TotalLiq"));
    linhaGravar->addWidget(total, 1);
    auto* botaoGravar = new QPushButton(QStringLiteral("Gravar F12"), this);
    botaoGravar->setObjectName(QStringLiteral("BtnGravar"));
    connect(botaoGravar, &QPushButton::clicked, this, std::move(gravar));
    linhaGravar->addWidget(botaoGravar);
    layout->addLayout(linhaGravar);

    // Fields into the record as they are left; the carrier's rule runs on its code.
    connect(m_transportadora, &QLineEdit::editingFinished, this, [this] {
        if (m_mostrando)
            return;
        m_nota.cab.transportadora = m_transportadora->text().trimmed();
        nfe::Transportadora_Saida(m_nota);
        m_atualizar();
    });
    connect(consultar, &QPushButton::clicked, this, [this] {
        if (nfe::Consultar_TransportClick(m_nota))
            m_atualizar();
    });
    // The texts follow the typing, the numbers are read when left.
    connect(m_transportadoraNome, &QLineEdit::textEdited, this,
        [this](const QString& texto) { m_nota.cab.transportadoraNome = texto.trimmed(); });
    connect(
        m_placa, &QLineEdit::textEdited, this, [this](const QString& texto) { m_nota.cab.placa = texto.trimmed(); });
    connect(m_fretePorConta, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (m_mostrando || indice < 0)
            return;
        m_nota.totais.indicePagadorFrete = indice;
        m_atualizar();
    });
    connect(m_vrFrete, &QLineEdit::editingFinished, this, [this] {
        const Decimal frete = valorDigitado(m_vrFrete->text());
        m_nota.st.frete = frete < Decimal() ? Decimal() : frete;
        m_atualizar();
    });
    const auto texto = [this](QLineEdit* campo, QString nfe::TotaisNF::*valor) {
        connect(campo, &QLineEdit::editingFinished, this,
            [this, campo, valor] { m_nota.totais.*valor = campo->text().trimmed(); });
    };
    texto(m_especie, &nfe::TotaisNF::especieVolumes);
    texto(m_marca, &nfe::TotaisNF::marcaVolumes);
    texto(m_numeroVol, &nfe::TotaisNF::numeroVolumes);
    const auto numero = [this](QLineEdit* campo, Decimal nfe::TotaisNF::*valor) {
        connect(campo, &QLineEdit::editingFinished, this,
            [this, campo, valor] { m_nota.totais.*valor = valorDigitado(campo->text()); });
    };
    numero(m_qtde, &nfe::TotaisNF::qtdeVolumes);
    numero(m_pesoBruto, &nfe::TotaisNF::pesoBruto);
    numero(m_pesoLiquido, &nfe::TotaisNF::pesoLiquido);
    // The typed text is taken at once; the rule runs queued, as the grid is rebuilt after it and never
    // inside the cell's own change.
    connect(m_planos, &QTableWidget::cellChanged, this, [this](int linha, int coluna) {
        const QTableWidgetItem* item = m_planos->item(linha, coluna);
        const QString texto = item ? item->text() : QString();
        QMetaObject::invokeMethod(
            this, [this, linha, coluna, texto] { planoEditado(linha, coluna, texto); }, Qt::QueuedConnection);
    });
}

QLineEdit* FechamentoPaginaNF::edicao(const char* nome, int tamanho)
{
    auto* campo = new QLineEdit(this);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setMaxLength(tamanho);
    return campo;
}

int FechamentoPaginaNF::linhaMarcada() const
{
    return m_planos->currentRow();
}

void FechamentoPaginaNF::incluirPlano()
{
    if (nfe::PesquisaPlanoClick(m_nota, -1, plataforma::hoje()))
        m_atualizar();
}

void FechamentoPaginaNF::alterarPlano()
{
    if (nfe::PesquisaPlanoClick(m_nota, linhaMarcada(), plataforma::hoje()))
        m_atualizar();
}

void FechamentoPaginaNF::excluirPlano()
{
    if (nfe::B_Excluir_planoClick(m_nota, linhaMarcada()))
        m_atualizar();
}

void FechamentoPaginaNF::gerarParcelas()
{
    nfe::CalculaFechamentoFormNF(m_nota, plataforma::hoje());
    nfe::B_Gerar_parcelaClick(m_nota, plataforma::hoje());
    m_atualizar();
    m_planos->setFocus();
}

// A cell typed in the grid: the code through the plan rule, the due date and the value as typed; the
// empty row past the last takes a new plan.
void FechamentoPaginaNF::planoEditado(int linha, int coluna, const QString& texto)
{
    if (coluna == ColCodigo) {
        nfe::Codigo_Plano_Digitado(m_nota, linha, texto, plataforma::hoje());
    } else if (linha < m_nota.planos.size() && nfe::PodeAlterarPlanos(m_nota)) {
        nfe::PlanoNF& plano = m_nota.planos[linha];
        if (coluna == ColVencimento) {
            const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
            if (data.isValid())
                plano.Vencimento = data;
        } else if (coluna == ColValor) {
            plano.Valor = Arredonda_Casas(2, valorDigitado(texto));
        }
        m_nota.bPlanoAlterado = true;
    }
    m_atualizar();
}

void FechamentoPaginaNF::entrar()
{
    m_transportadora->setFocus();
    m_transportadora->selectAll();
}

void FechamentoPaginaNF::mostrar(const QString& totalICMS)
{
    m_mostrando = true;
    const nfe::CabecalhoNF& c = m_nota.cab;
    const nfe::TotaisNF& t = m_nota.totais;
    const auto escrever = [](QLineEdit* campo, const QString& texto) {
        if (campo->text() != texto)
            campo->setText(texto);
    };
    escrever(m_transportadora, c.transportadora);
    escrever(m_transportadoraNome, c.transportadoraNome);
    escrever(m_placa, c.placa);
    m_fretePorConta->setCurrentIndex(t.indicePagadorFrete);
    m_vrFrete->setEnabled(t.freteHabilitado || t.indicePagadorFrete == 1);
    escrever(m_vrFrete, dinheiro(m_nota.st.frete));
    escrever(m_qtde, textoCurto(t.qtdeVolumes));
    escrever(m_especie, t.especieVolumes);
    escrever(m_marca, t.marcaVolumes);
    escrever(m_numeroVol, t.numeroVolumes);
    escrever(m_pesoBruto, textoCurto(t.pesoBruto));
    escrever(m_pesoLiquido, textoCurto(t.pesoLiquido));
    m_totais->setText(
        QStringLiteral("Vr Total produtos: %1    Desconto: %2    IPI: %3    ICMS: %4")
            .arg(dinheiro(m_nota.totalProdutos), dinheiro(m_nota.descontoNF), dinheiro(m_nota.st.ipi), totalICMS));
    if (auto* total = findChild<QLabel*>(QStringLiteral("C_TotalLiq")))
        total->setText(QStringLiteral("Vr Total da Nota: ") + dinheiro(t.totalLiq));

    const QSignalBlocker bloqueio(m_planos);
    const int marcada = m_planos->currentRow();
    // One empty row past the last takes a plan typed by code.
    m_planos->setRowCount(int(m_nota.planos.size()) + (m_nota.bPlanoBloqueado ? 0 : 1));
    for (int r = 0; r < m_planos->rowCount(); ++r) {
        const bool vazia = r >= m_nota.planos.size();
        const nfe::PlanoNF plano = vazia ? nfe::PlanoNF {} : m_nota.planos.at(r);
        const QStringList valores { plano.CodigoPlano > 0 ? QString::number(plano.CodigoPlano) : QString(),
            plano.NomePlano, plano.Vencimento.toString(QStringLiteral("dd/MM/yyyy")),
            vazia ? QString() : dinheiro(plano.Valor) };
        for (int col = 0; col < valores.size(); ++col) {
            auto* item = new QTableWidgetItem(valores.at(col));
            Qt::ItemFlags flags = item->flags();
            if (col == ColNome || m_nota.bPlanoBloqueado || (vazia && col != ColCodigo))
                flags &= ~Qt::ItemIsEditable;
            item->setFlags(flags);
            m_planos->setItem(r, col, item);
        }
    }
    if (marcada >= 0 && marcada < m_planos->rowCount())
        m_planos->setCurrentCell(marcada, m_planos->currentColumn());
    const Decimal totalPlanos = nfe::Total_Planos_NF(m_nota);
    m_totalPlanos->setText(QStringLiteral("Total: ") + dinheiro(totalPlanos));
    // What the plans still lack of the net total, or exceed it by.
    const Decimal falta = t.totalLiq - totalPlanos;
    m_falta->setText(falta < Decimal() ? QStringLiteral("Ultrapassou: ") + dinheiro(Decimal() - falta)
                                       : QStringLiteral("Falta: ") + dinheiro(falta));
    m_falta->setStyleSheet(falta < Decimal() ? QStringLiteral("color: maroon") : QStringLiteral("color: navy"));
    m_mostrando = false;
}

} // namespace pellurix
