/*
 * Lets the operator pick one register day from a period. The two masked dates feed carregar, which
 * fills both m_lista and the grid, so that grid row i always stands for m_lista[i]; the other
 * methods rely on that match when they turn the current row into a day. Accepting stores the day
 * in m_escolha before the dialog closes, while leaving by Sair or Escape never sets it, so the
 * caller finds it empty. Deleting or opening a day ends in a reload of the list.
 */
#include "finance/cash/forms/TF_DataReferenciaCaixa.h"

#include "finance/cash/forms/TF_Ab_Caixa.h"
#include "platform/Relogio.h"
#include "shared/datas/Datas.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace pellurix {

// The signals are connected before carregar runs, so the first fill already updates EdData through
// mostrarLinha. Grid gets the focus last, which lets Enter accept the first row at once.
TF_DataReferenciaCaixa::TF_DataReferenciaCaixa(QWidget* pai)
    : FormularioBase(QStringLiteral("F_DataReferenciaCaixa"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Informe a data de referência para o Caixa"));
    auto* grade = new QGridLayout(this);
    const auto data = [this](const QString& nome) {
        auto* campo = new QLineEdit(this);
        campo->setObjectName(nome);
        Definir_Mascara(campo, QStringLiteral("99/99/9999;_"));
        return campo;
    };
    MEdDataInicial = data(QStringLiteral("MEdDataInicial"));
    MEdDataFinal = data(QStringLiteral("MEdDataFinal"));
    EdData = data(QStringLiteral("EdData"));
    EdData->setReadOnly(true);
    const QDate hoje = plataforma::hoje();
    // The default period ends today and starts 30 days earlier: on 31/03/2024 it runs from
    // 01/03/2024 to 31/03/2024.
    MEdDataInicial->setText(hoje.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    MEdDataFinal->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    auto* atualizar = new QPushButton(QStringLiteral("↻"), this);
    atualizar->setObjectName(QStringLiteral("btnAtualizar"));
    atualizar->setToolTip(QStringLiteral("Atualizar"));
    auto* mostrarDe = new QLabel(QStringLiteral("&Mostrar de"), this);
    mostrarDe->setBuddy(MEdDataInicial);
    grade->addWidget(mostrarDe, 0, 0);
    grade->addWidget(MEdDataInicial, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("a"), this), 0, 2);
    grade->addWidget(MEdDataFinal, 0, 3);
    grade->addWidget(atualizar, 0, 4);
    Grid = new QTableWidget(0, 8, this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));
    Grid->setHorizontalHeaderLabels({ QStringLiteral("Filial"), QStringLiteral("Data"), QStringLiteral("Situação"),
        QStringLiteral("Aberto/Fechado"), QStringLiteral("Vendas Encerradas"), QStringLiteral("Turno"),
        QStringLiteral("Departamento"), QStringLiteral("Operador") });
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Grid->horizontalHeader()->setStretchLastSection(true);
    grade->addWidget(Grid, 1, 0, 1, 5);
    grade->addWidget(new QLabel(QStringLiteral("Data"), this), 2, 0);
    grade->addWidget(EdData, 2, 1);
    auto botao
        = [this, grade](const QString& texto, const QString& nome, int coluna, void (TF_DataReferenciaCaixa::*acao)()) {
              auto* b = new QPushButton(texto, this);
              b->setObjectName(nome);
              grade->addWidget(b, 3, coluna);
              connect(b, &QPushButton::clicked, this, acao);
          };
    botao(QStringLiteral("&OK"), QStringLiteral("btnOK"), 0, &TF_DataReferenciaCaixa::btnOKClick);
    botao(QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"), 1, &TF_DataReferenciaCaixa::btnExcluirClick);
    botao(QStringLiteral("&Abrir Caixa"), QStringLiteral("btnAbrirCaixa"), 2,
        &TF_DataReferenciaCaixa::btnAbrirCaixaClick);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("btnSair"));
    grade->addWidget(sair, 3, 4);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(atualizar, &QPushButton::clicked, this, &TF_DataReferenciaCaixa::btnAtualizarClick);
    connect(Grid, &QTableWidget::currentCellChanged, this, &TF_DataReferenciaCaixa::mostrarLinha);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &TF_DataReferenciaCaixa::btnOKClick);
    resize(760, 440);
    carregar();
    Grid->setFocus();
}

// A date that cannot be read goes to Lista_Dias_Caixa as an invalid QDate instead of stopping the
// load; btnAtualizarClick filters such input beforehand. m_lista is replaced before the grid is
// resized, so signals fired by the resize already see the new list.
void TF_DataReferenciaCaixa::carregar()
{
    const QDate inicio = lerData(MEdDataInicial->text()).value_or(QDate());
    const QDate fim = lerData(MEdDataFinal->text()).value_or(QDate());
    m_lista = Lista_Dias_Caixa(inicio, fim);
    Grid->setRowCount(static_cast<int>(m_lista.size()));
    for (int i = 0; i < m_lista.size(); ++i) {
        const DiaCaixaListado& d = m_lista[i];
        // Only situation "A" reads as open; every other value is shown as closed.
        const QStringList celulas { QString::number(d.filial), d.data.toString(QStringLiteral("dd/MM/yy")), d.situacao,
            d.situacao == QLatin1String("A") ? QStringLiteral("Aberto") : QStringLiteral("Fechado"), d.vendasEncerradas,
            d.turno, d.departamento, d.operadorTexto };
        for (int c = 0; c < celulas.size(); ++c)
            Grid->setItem(i, c, new QTableWidgetItem(celulas[c]));
    }
    if (!m_lista.isEmpty())
        Grid->selectRow(0);
    // currentCellChanged stays silent when the current cell was already in the first row, although
    // a reload may have put another day there, so EdData is refreshed by hand.
    mostrarLinha();
}

// The bounds test covers both an empty grid, where currentRow is -1, and the moments during a
// reload when the grid's row and the new list do not match yet.
void TF_DataReferenciaCaixa::mostrarLinha()
{
    const int linha = Grid->currentRow();
    EdData->setText(
        linha >= 0 && linha < m_lista.size() ? m_lista[linha].data.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void TF_DataReferenciaCaixa::btnAtualizarClick()
{
    const bool inicioVazio = !lerData(MEdDataInicial->text());
    if (inicioVazio || !lerData(MEdDataFinal->text())) {
        // The cursor goes to the first date that fails to parse, and the list on screen stays as
        // it was.
        ExibeMsg(QStringLiteral("Data inicial inválida."), QStringLiteral("Intervalo de Caixa"), MsgInformacao);
        (inicioVazio ? MEdDataInicial : MEdDataFinal)->setFocus();
        return;
    }
    carregar();
}

void TF_DataReferenciaCaixa::btnOKClick()
{
    const int linha = Grid->currentRow();
    if (linha < 0 || linha >= m_lista.size())
        return;
    // The day kept as anterior is the next one in list order. With rows 10/05 and 09/05, choosing
    // the first gives 09/05, and choosing the last row gives an invalid QDate.
    m_escolha = EscolhaDiaCaixa { m_lista[linha], linha + 1 < m_lista.size() ? m_lista[linha + 1].data : QDate() };
    accept();
}

void TF_DataReferenciaCaixa::btnExcluirClick()
{
    const int linha = Grid->currentRow();
    if (linha < 0 || linha >= m_lista.size())
        return;
    const DiaCaixaListado d = m_lista[linha];
    if (!Excluir_Dia_Caixa(d.data, d.situacao, d.turno, d.departamento, d.operador))
        return;
    // The reload selects the first remaining row, and btnOKClick then accepts that row and closes
    // the dialog. If no day is left, btnOKClick returns without accepting and the dialog stays
    // open.
    carregar();
    btnOKClick();
}

void TF_DataReferenciaCaixa::btnAbrirCaixaClick()
{
    if (!Verifica_Acesso(QStringLiteral("CX_NOVO"), true))
        return;
    Abre_Tela_Abertura_Caixa();
    carregar();
}

bool TF_DataReferenciaCaixa::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F12:
        btnOKClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter accepts the day only while the grid has the focus. In the date fields it returns
        // false, so the key is reported as not handled here.
        if (!Grid->hasFocus())
            return false;
        btnOKClick();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F3:
        btnExcluirClick();
        return true;
    case Qt::Key_F8:
        btnAbrirCaixaClick();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix
