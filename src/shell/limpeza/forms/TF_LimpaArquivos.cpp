/*
 * Builds the purge dialog in code and turns its fields into the options of one of two purges. The
 * type chosen in the combo drives everything: its index plus one is the mode, which decides the
 * dates shown, the branches filled in and the purge that the delete button starts. Modes 1 to 3
 * send the ticked rows to LimpezaArquivos, while modes 4 and 5 go to Limpeza_Completa and report
 * into the log box. Dates and branches are handed over as typed text, with no check here.
 */
#include "shell/limpeza/forms/TF_LimpaArquivos.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/seguranca/Acesso.h"
#include "shared/forms/Espera.h"
#include "shell/limpeza/LimpezaArquivos.h"
#include "shell/limpeza/LimpezaCompleta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// The order of these entries is part of the contract: a ticked row is sent to the purge as its
// position counted from 1, not as the number in its text. AJUST_EST, at index 0, goes as 1. Moving
// or inserting an entry changes what is deleted. The tab divides the description from the table
// name and is shown as a dash.
const char* const kLinhas[] = { "01 - Ajustes no estoque\tAJUST_EST", "03 - Compras\tCOM_BASIC",
    "02 - Movimento de caixa\tCAIXA", "04 - Duplicatas a pagar\tDUP_PAG", "05 - Duplicatas a receber\tDUP_REC",
    "06 - Movimento bancário\tMOV_BANC", "07 - Arquivo de transferência de estoque\tTRF_BASIC",
    "08 - Vales de funcionários\tVALES_FUN", "09 - Notas fiscais emitidas\tVEN_BASIC",
    "10 - Cupons fiscais emitidos\tVEN_BASIC", "11 - Vendas (Pedidos) concretizados\tVEN_BASIC",
    "12 - Vendas (Pedidos) não concretizados\tVEN_BASIC", "13 - Orçamentos\tVEN_BASIC",
    "14 - Ordem de serviços\tVEN_BASIC", "15 - Movimento de auditoria do sistema\tAUDITOR" };

// The object name makes the field reachable through Qt's findChild, and the mask gives the
// dd/mm/yyyy shape that the purges receive as text.
QLineEdit* campoData(QWidget* pai, const char* nome)
{
    auto* c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    Definir_Mascara(c, QStringLiteral("99/99/9999"));
    return c;
}

} // namespace

// Each widget gets a parent here, so Qt deletes it with the dialog. The handlers are connected
// before the first values are set, but none of them runs during construction; the starting state
// is therefore set by hand at the end.
TF_LimpaArquivos::TF_LimpaArquivos(QWidget* pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("F_LimpaArquivos"));
    setWindowTitle(QStringLiteral("Limpar dados do BANCO (F_LimpaArquivos / TLimpArq)"));
    auto* layout = new QVBoxLayout(this);

    auto* tipo = new QGroupBox(QStringLiteral(" Tipo de limpeza "), this);
    auto* tipoLayout = new QGridLayout(tipo);
    C_TipoLimp = new QComboBox(tipo);
    C_TipoLimp->setObjectName(QStringLiteral("C_TipoLimp"));
    C_TipoLimp->addItems({ QStringLiteral("0&1 - Limpar todas tabelas (marcadas) independente de datas"),
        QStringLiteral("0&2 - Limpar todas tabelas (marcadas) até uma data"),
        QStringLiteral("0&3 - Limpar todas tabelas (marcadas) dentro de um intevalo de datas"),
        QStringLiteral("0&4 - Completo até data final limite para enxugar banco de dados (exceto cadastros) - (New)"),
        QStringLiteral(
            "0&5 - Completo entre um período de datas para enxugar banco de dados MORTO (exceto cadastros) - "
            "(New)") });
    tipoLayout->addWidget(C_TipoLimp, 0, 0, 1, 4);
    C_Ate = campoData(tipo, "C_Ate");
    C_DataIni = campoData(tipo, "C_DataIni");
    C_DataFim = campoData(tipo, "C_DataFim");
    LblA = new QLabel(QStringLiteral("a"), tipo);
    tipoLayout->addWidget(C_Ate, 1, 0);
    tipoLayout->addWidget(C_DataIni, 1, 1);
    tipoLayout->addWidget(LblA, 1, 2);
    tipoLayout->addWidget(C_DataFim, 1, 3);
    C_Som_quit = new QCheckBox(QStringLiteral("Limpar Documentos Baixados"), tipo);
    C_Som_quit->setChecked(true);
    cb_Limpar_Cad_Produtos = new QCheckBox(QStringLiteral("Limpar Cad. de PRODUTOS descontinuados"), tipo);
    cb_Limpar_Cad_Clientes = new QCheckBox(QStringLiteral("Limpar Cad. de CLIENTES descontinuados"), tipo);
    tipoLayout->addWidget(C_Som_quit, 2, 0, 1, 4);
    tipoLayout->addWidget(cb_Limpar_Cad_Produtos, 3, 0, 1, 4);
    tipoLayout->addWidget(cb_Limpar_Cad_Clientes, 4, 0, 1, 4);
    layout->addWidget(tipo);

    auto* filial = new QGroupBox(QStringLiteral("Filial"), this);
    auto* filialLayout = new QGridLayout(filial);
    C_FilialIni = new QLineEdit(filial);
    C_FilialFim = new QLineEdit(filial);
    C_NomeFilialIni = new QLineEdit(filial);
    C_NomeFilialFim = new QLineEdit(filial);
    C_NomeFilialIni->setReadOnly(true);
    C_NomeFilialFim->setReadOnly(true);
    filialLayout->addWidget(new QLabel(QStringLiteral("Inicial"), filial), 0, 0);
    filialLayout->addWidget(C_FilialIni, 0, 1);
    filialLayout->addWidget(C_NomeFilialIni, 0, 2);
    filialLayout->addWidget(new QLabel(QStringLiteral("final"), filial), 1, 0);
    filialLayout->addWidget(C_FilialFim, 1, 1);
    filialLayout->addWidget(C_NomeFilialFim, 1, 2);
    layout->addWidget(filial);

    Lista_Arquivos = new QListWidget(this);
    Lista_Arquivos->setObjectName(QStringLiteral("Lista_Arquivos"));
    for (const char* linha : kLinhas) {
        auto* item = new QListWidgetItem(
            QString::fromUtf8(linha).replace(QLatin1Char('\t'), QStringLiteral("  —  ")), Lista_Arquivos);
        // Setting a check state is what makes the box appear. Each row starts unticked, so a purge
        // by table deletes only what the user has picked.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(Lista_Arquivos);
    mLog = new QPlainTextEdit(this);
    mLog->setReadOnly(true);
    layout->addWidget(mLog);

    auto* botoes = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("&Habilitar tudo"), this);
    Button1->setToolTip(QStringLiteral("Habilita / Desabilita tudo"));
    BtnLimpar = new QPushButton(QStringLiteral("Apagar"), this);
    BtnFechar = new QPushButton(QStringLiteral("Fechar ESC"), this);
    botoes->addWidget(Button1);
    botoes->addStretch();
    botoes->addWidget(BtnLimpar);
    botoes->addWidget(BtnFechar);
    layout->addLayout(botoes);

    // The activated signal comes from a choice made by the user, even of the entry already
    // selected, and not from a change of index made by code. Code that sets the index must call
    // C_TipoLimpClick itself.
    connect(C_TipoLimp, &QComboBox::activated, this, [this] { C_TipoLimpClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BtnLimpar, &QPushButton::clicked, this, [this] { BtnLimparClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(
        C_FilialIni, &QLineEdit::editingFinished, this, [this] { mostrarNomeFilial(C_FilialIni, C_NomeFilialIni); });
    connect(
        C_FilialFim, &QLineEdit::editingFinished, this, [this] { mostrarNomeFilial(C_FilialFim, C_NomeFilialFim); });

    const QString logada = QString::number(sessao().iCodigoFilial);
    C_FilialIni->setText(logada);
    C_FilialFim->setText(logada);
    mostrarNomeFilial(C_FilialIni, C_NomeFilialIni);
    mostrarNomeFilial(C_FilialFim, C_NomeFilialFim);
    // The combo opens on mode 1, which ignores dates, so the date fields start hidden.
    C_Ate->hide();
    C_DataIni->hide();
    C_DataFim->hide();
    LblA->hide();
}

// Reduces the code field to a plain number and shows that branch's name beside it. Non-digits are
// dropped, so "0-12" becomes 12; an empty text, or one too large for an int, becomes 0. Writing
// the text back doesn't fire editingFinished, so the handler does not call itself.
void TF_LimpaArquivos::mostrarNomeFilial(QLineEdit* codigo, QLineEdit* nome)
{
    QString digitos;
    for (const QChar c : codigo->text())
        if (c.isDigit())
            digitos += c;
    const int filial = digitos.isEmpty() ? 0 : digitos.toInt();
    codigo->setText(QString::number(filial));
    nome->setText(Nome_Filial(filial));
}

// Puts the form into the state of the chosen mode. It starts from the logged branch on each call,
// so the full range set for a complete purge doesn't remain when the user goes back to modes 1 to
// 3.
void TF_LimpaArquivos::C_TipoLimpClick()
{
    const int modo = C_TipoLimp->currentIndex() + 1;
    const QString logada = QString::number(sessao().iCodigoFilial);
    C_FilialIni->setText(logada);
    C_FilialFim->setText(logada);
    C_Ate->setVisible(modo == 2);
    C_DataIni->setVisible(modo >= 3);
    C_DataFim->setVisible(modo >= 3);
    LblA->setVisible(modo >= 3);
    // Mode 4 runs from a fixed start, so its first date is shown but can't be edited; leaving the
    // mode gives the field back.
    C_DataIni->setReadOnly(modo == 4);
    C_DataIni->setEnabled(modo != 4);
    // Mode 5 clears the date so that the fixed start of mode 4 isn't taken for a chosen one. Mode
    // 3 keeps whatever the field holds.
    if (modo == 4)
        C_DataIni->setText(QStringLiteral("01/01/1900"));
    else if (modo == 5)
        C_DataIni->clear();
    // The option belongs to the purge by table alone. It is unticked for modes 4 and 5 and stays
    // unticked on the way back, until the user ticks it again.
    C_Som_quit->setEnabled(modo <= 3);
    if (modo > 3)
        C_Som_quit->setChecked(false);
    // Each change of type withdraws the request to delete products, so it can't stay ticked while
    // hidden and must be given again for the mode in force.
    cb_Limpar_Cad_Produtos->setChecked(false);
    cb_Limpar_Cad_Produtos->setVisible(modo > 3);
    if (modo > 3) {
        // The complete purge has no branch option, so the lowest and highest codes only show the
        // user that its range is the whole company.
        C_FilialIni->setText(MostraCampo_Min(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO")));
        C_FilialFim->setText(MostraCampo_Max(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO")));
    }
    // Text set by code doesn't fire editingFinished, so the names must be refreshed here.
    mostrarNomeFilial(C_FilialIni, C_NomeFilialIni);
    mostrarNomeFilial(C_FilialFim, C_NomeFilialFim);
    if (modo == 2)
        C_Ate->setFocus();
    else if (modo == 3 || modo == 5)
        C_DataIni->setFocus();
    else if (modo == 4)
        C_DataFim->setFocus();
}

// The caption is the only record of what the next click does: tick all, or untick all. Ticking
// rows by hand doesn't alter it, so it needn't match the list. The comparison includes the
// ampersand, and a change to the caption must be made in each place it is written.
void TF_LimpaArquivos::Button1Click()
{
    const bool marcar = Button1->text() == QLatin1String("&Habilitar tudo");
    for (int i = 0; i < Lista_Arquivos->count(); ++i)
        Lista_Arquivos->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
    Button1->setText(marcar ? QStringLiteral("&Desabilitar tudo") : QStringLiteral("&Habilitar tudo"));
}

// Enabling ignores the mode, so it would also free the fields that modes 4 and 5 keep disabled. It
// is used only around the purge of modes 1 to 3, where those fields are enabled anyway.
void TF_LimpaArquivos::Habilita_Controles(bool habilitar)
{
    for (QWidget* w : std::initializer_list<QWidget*> { C_TipoLimp, C_FilialIni, C_FilialFim, C_Som_quit, C_Ate,
             C_DataIni, C_DataFim, Button1, BtnLimpar, BtnFechar })
        w->setEnabled(habilitar);
}

void TF_LimpaArquivos::BtnLimparClick()
{
    const int modo = C_TipoLimp->currentIndex() + 1;
    // The complete purge asks for its own confirmation and takes neither branches nor table rows,
    // so the list's ticks have no effect on it. It returns here, before the controls are disabled
    // and the wait box opens.
    if (modo >= 4) {
        OpcoesLimpezaCompleta o;
        o.modo = modo;
        o.dataIni = C_DataIni->text();
        o.dataFim = C_DataFim->text();
        o.limparProdutos = cb_Limpar_Cad_Produtos->isChecked();
        Limpeza_Completa(o, [this](const QString& linha) { mLog->appendPlainText(linha); });
        return;
    }
    OpcoesLimpeza o;
    o.modo = modo;
    o.ate = C_Ate->text();
    o.dataIni = C_DataIni->text();
    o.dataFim = C_DataFim->text();
    o.somenteBaixados = C_Som_quit->isChecked();
    o.filialIni = C_FilialIni->text();
    o.filialFim = C_FilialFim->text();
    QList<int> marcadas;
    // Converts list indexes to the positions that Apagar expects: ticks on the first and fourth
    // rows give 1 and 4. With no tick the list is empty and is still passed on.
    for (int i = 0; i < Lista_Arquivos->count(); ++i)
        if (Lista_Arquivos->item(i)->checkState() == Qt::Checked)
            marcadas << i + 1;
    // The purge runs inside this click, so the fields and buttons are disabled until it returns
    // and the choices already copied can't be edited or sent twice.
    Habilita_Controles(false);
    Mostra_TEFAguarde(QStringLiteral("Efetuando limpeza de arquivo(s)"));
    LimpezaArquivos limpeza(o);
    limpeza.Apagar(marcadas);
    Fecha_TEFAguarde();
    Habilita_Controles(true);
}

} // namespace pellurix
