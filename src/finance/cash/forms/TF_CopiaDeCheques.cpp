/*
 * Edits one cheque copy and its payable lines in a window that is either viewing or editing.
 * carregar fills the fields from the stored copy and ends in viewing mode; BtnNovoClick and
 * BtnEditarClick turn editing on, and a successful save, a cancelled edit or a deletion goes back
 * through carregar. m_codigo, 0 when nothing stored is loaded, and m_situacao hold what the fields
 * do not show. copia joins both with the field texts into the record that is saved. closeEvent
 * refuses to close during editing.
 */
#include "finance/cash/forms/TF_CopiaDeCheques.h"

#include "finance/cash/forms/CopiaGraficaCheque.h"

#include "finance/cash/ChequesImprimir.h"
#include "finance/cash/PaginaCheque.h"
#include "shared/consultas/Consultas.h"
#include "shared/consultas/ModeloConsulta.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/forms/TF_ConsultaCadastro.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Column order of Duplicatas, shared with its header labels and with the text lists in
// mostrarLinhas and buscarDuplicata, which fill the cells by position.
enum Coluna { ColDuplicata, ColFornecedor, ColConta, ColHistorico, ColValor };
}

TF_CopiaDeCheques::TF_CopiaDeCheques(QWidget* pai)
    : FormularioBase(QStringLiteral("F_CopiaDeCheques"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Cadastro de Copia de Cheques (F_CopiaDeCheques)"));
    // NoFocus leaves the keyboard focus in the field or grid where the user was working when a
    // button is clicked.
    const auto botao = [&](const char* legenda, void (TF_CopiaDeCheques::*acao)()) {
        auto* b = new QPushButton(QString::fromUtf8(legenda), this);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    BtnGravar = botao("Gravar F12", &TF_CopiaDeCheques::BtnGravarClick);
    BtnCancelar = botao("Cance&lar", &TF_CopiaDeCheques::BtnCancelarClick);
    BtnExcluir = botao("E&xcluir", &TF_CopiaDeCheques::BtnExcluirClick);
    BtnNovo = botao("Novo", &TF_CopiaDeCheques::BtnNovoClick);
    BtnEditar = botao("&Editar", &TF_CopiaDeCheques::BtnEditarClick);
    BtnConsultar = botao("&Consultar", &TF_CopiaDeCheques::BtnConsultarClick);
    auto* imprimir = botao("Impr Modo Tx", &TF_CopiaDeCheques::BtnImprimirTextoClick);
    imprimir->setToolTip(QStringLiteral("Imprimir em Modo Texto"));
    auto* imprimirGrafico = botao("Impr Modo Gr", &TF_CopiaDeCheques::BtnImprimirGraficoClick);
    imprimirGrafico->setObjectName(QStringLiteral("BtnImprimirGrafico"));
    imprimirGrafico->setToolTip(QStringLiteral("Imprimir em Modo Gráfico"));
    // Made without the helper because QWidget::close returns bool and does not fit its pointer
    // type. The click passes through closeEvent and its check.
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    BtnCancelarCheque = botao("Cancel Cheq", &TF_CopiaDeCheques::BtnCancelarChequeClick);
    BtnCancelarCheque->setToolTip(QStringLiteral("Cancelar Cheque"));
    BtnIncDuplic = botao("Inc. Duplic.", &TF_CopiaDeCheques::BtnIncluirDuplicataClick);
    BtnIncDuplic->setToolTip(QStringLiteral("Inclui Nova Duplicata"));
    BtnExcDuplic = botao("Exc Duplic.", &TF_CopiaDeCheques::BtnExcluirDuplicataClick);
    BtnExcDuplic->setToolTip(QStringLiteral("Exclui duplicata"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : { BtnGravar, BtnCancelar, BtnExcluir, BtnNovo, BtnEditar, BtnConsultar, imprimir, imprimirGrafico, fechar,
             BtnCancelarCheque, BtnIncDuplic, BtnExcDuplic })
        botoes->addWidget(b);

    const auto edit = [&](int tamanho) {
        auto* e = new QLineEdit(this);
        e->setMaxLength(tamanho);
        return e;
    };
    C_Conta = edit(10);
    C_Numero = edit(20);
    C_Tipo = new QComboBox(this);
    // The first letter of each entry is the value saved, as copia keeps only that: "M - Cheque
    // Manual" gives "M". The order counts too, since carregar selects by index.
    C_Tipo->addItems({ QStringLiteral("I - Cheque Impresso"), QStringLiteral("M - Cheque Manual") });
    C_Data = edit(10);
    Definir_Mascara(C_Data, QStringLiteral("99/99/9999;_"));
    C_Valor = edit(18);
    C_Nominal = edit(50);
    C_TotalPagar = edit(18);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Conta bancária"), C_Conta);
    campos->addRow(QStringLiteral("Número cheque"), C_Numero);
    campos->addRow(QStringLiteral("Tipo"), C_Tipo);
    campos->addRow(QStringLiteral("Data"), C_Data);
    campos->addRow(QStringLiteral("Valor do cheque"), C_Valor);
    campos->addRow(QStringLiteral("Nominal"), C_Nominal);
    campos->addRow(QStringLiteral("Total a pagar"), C_TotalPagar);

    Duplicatas = new QTableWidget(0, 5, this);
    Duplicatas->setObjectName(QStringLiteral("Duplicatas"));
    Duplicatas->setHorizontalHeaderLabels({ QStringLiteral("Nr duplicata"), QStringLiteral("Fornecedor"),
        QStringLiteral("Conta"), QStringLiteral("Histórico"), QStringLiteral("Valor") });
    Duplicatas->verticalHeader()->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(botoes);
    layout->addLayout(campos);
    layout->addWidget(Duplicatas);
    // Opens blank in viewing mode. It writes to the fields, buttons and grid, so they must all
    // exist by now.
    carregar(0);
}

// The two button groups are always opposite. Their state doubles as the editing flag: closeEvent
// reads BtnNovo and BtnGravarClick reads BtnGravar.
void TF_CopiaDeCheques::editando(bool sim)
{
    for (QWidget* w : std::initializer_list<QWidget*> { C_Conta, C_Numero, C_Tipo, C_Data, C_Valor, C_Nominal,
             C_TotalPagar, Duplicatas })
        w->setEnabled(sim);
    for (QPushButton* b : { BtnGravar, BtnCancelar, BtnIncDuplic, BtnExcDuplic })
        b->setEnabled(sim);
    for (QPushButton* b : { BtnNovo, BtnExcluir, BtnEditar, BtnConsultar })
        b->setEnabled(!sim);
    // Stays available in viewing mode if a stored copy is loaded; with m_codigo 0 it is on only
    // during editing.
    BtnCancelarCheque->setEnabled(sim || m_codigo > 0);
}

// The value is kept in the cell as formatted text, and copia parses it back from there, so the
// text in the grid is what a save uses.
void TF_CopiaDeCheques::mostrarLinhas(const QList<LinhaCopiaCheque>& linhas)
{
    Duplicatas->setRowCount(static_cast<int>(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaCopiaCheque& l = linhas[i];
        const QStringList textos { l.duplicata, l.fornecedor, l.conta, l.historico,
            formatarComMascara(l.valor, QStringLiteral(",0.00")) };
        for (int c = 0; c < textos.size(); ++c)
            Duplicatas->setItem(i, c, new QTableWidgetItem(textos[c]));
    }
}

// A code of zero or less, or one that Le_Copia_Cheque does not find, gives a blank copy: m_codigo
// 0, situation "D" and amounts "0,00".
void TF_CopiaDeCheques::carregar(qint64 codigo)
{
    const std::optional<CopiaCheque> c = codigo > 0 ? Le_Copia_Cheque(codigo) : std::nullopt;
    m_codigo = c ? c->codigo : 0;
    m_situacao = c ? c->situacao : QStringLiteral("D");
    C_Conta->setText(c ? c->conta : QString());
    C_Numero->setText(c ? c->numero : QString());
    // Only "M" selects the manual entry; another type, or no copy at all, shows as "I".
    C_Tipo->setCurrentIndex(c && c->tipo == QLatin1String("M") ? 1 : 0);
    C_Data->setText(c ? c->emissao : QString());
    C_Valor->setText(c ? c->valor : QStringLiteral("0,00"));
    C_Nominal->setText(c ? c->nominal : QString());
    C_TotalPagar->setText(c ? c->totalPagar : QStringLiteral("0,00"));
    mostrarLinhas(c ? c->linhas : QList<LinhaCopiaCheque> {});
    // Comes after m_codigo is set, which it reads for BtnCancelarCheque, and before the next two
    // lines: it turns BtnExcluir and BtnEditar on, and they turn them off again when no stored
    // copy is loaded.
    editando(false);
    BtnExcluir->setEnabled(m_codigo > 0);
    BtnEditar->setEnabled(m_codigo > 0);
}

// Takes the fields as typed, with no check of its own. A new copy goes out with codigo 0.
CopiaCheque TF_CopiaDeCheques::copia() const
{
    CopiaCheque c;
    c.codigo = m_codigo;
    c.situacao = m_situacao;
    c.conta = C_Conta->text();
    c.numero = C_Numero->text();
    c.tipo = C_Tipo->currentText().left(1);
    c.emissao = C_Data->text();
    c.valor = C_Valor->text();
    c.nominal = C_Nominal->text();
    c.totalPagar = C_TotalPagar->text();
    for (int i = 0; i < Duplicatas->rowCount(); ++i) {
        // A row added by BtnIncluirDuplicataClick has no items until something is put in its
        // cells, so item() can be null; such a cell counts as empty text.
        const auto celula = [&](int coluna) {
            const QTableWidgetItem* item = Duplicatas->item(i, coluna);
            return item ? item->text() : QString();
        };
        c.linhas << LinhaCopiaCheque { celula(ColDuplicata), celula(ColFornecedor), celula(ColConta),
            celula(ColHistorico), Valor_Texto_Para_Float(celula(ColValor)) };
    }
    return c;
}

void TF_CopiaDeCheques::BtnNovoClick()
{
    if (!Verifica_Acesso(QStringLiteral("CHQIMP_NOVO"), true))
        return;
    carregar(0);
    // Has to follow carregar, which ends by switching editing off.
    editando(true);
    C_Conta->setFocus();
}

void TF_CopiaDeCheques::BtnEditarClick()
{
    // The tests run in this order: with no stored copy the access is not asked, and the situation
    // is looked at only once access is granted.
    if (m_codigo <= 0 || !Verifica_Acesso(QStringLiteral("CHQIMP_EDIT"), true) || !Pode_Editar_Copia(m_situacao))
        return;
    editando(true);
    C_Conta->setFocus();
    C_Conta->setCursorPosition(0);
}

void TF_CopiaDeCheques::BtnGravarClick()
{
    // F12 gets here through teclasProprias even in viewing mode, when the button is disabled, so
    // the state is tested again.
    if (!BtnGravar->isEnabled())
        return;
    const ResultadoCopia r = Grava_Copia_Cheque(copia());
    // No number means nothing was saved. Editing stays on with the typed data, and campo says
    // where the cursor goes; for "LINHAS" an empty line is added first, ready to be filled.
    if (!r.numero) {
        if (r.campo == QLatin1String("LINHAS")) {
            BtnIncluirDuplicataClick();
            Duplicatas->setFocus();
        } else if (r.campo == QLatin1String("CONTA")) {
            C_Conta->setFocus();
        } else if (r.campo == QLatin1String("NUMERO")) {
            C_Numero->setFocus();
        } else if (r.campo == QLatin1String("DATA")) {
            C_Data->setFocus();
        }
        return;
    }
    // A new copy still has m_codigo 0 here, so its code is looked up by the number just saved. The
    // reload then shows the copy as stored and ends the editing.
    const std::optional<ChequeImprimir> gravado = Le_Cheque_Por_Numero(*r.numero);
    carregar(gravado ? gravado->codigo : 0);
}

void TF_CopiaDeCheques::BtnCancelarClick()
{
    // Drops the edits by reading the stored copy again; a new copy, with m_codigo 0, becomes a
    // blank form.
    carregar(m_codigo);
}

void TF_CopiaDeCheques::BtnExcluirClick()
{
    if (m_codigo <= 0 || !Verifica_Acesso(QStringLiteral("CHQIMP_EXC"), true))
        return;
    // The button is on only in viewing mode, when the fields are locked, so C_Numero still shows
    // the number that was loaded.
    if (Exclui_Copia_Cheque(C_Numero->text().trimmed()))
        carregar(0);
}

void TF_CopiaDeCheques::BtnCancelarChequeClick()
{
    // A number that Numero_Cheque_12 cannot turn into a value stops the action here.
    const std::optional<QString> numero = Numero_Cheque_12(C_Numero->text());
    // Only the situation in memory changes, with no reload: the fields stay as they are, and the
    // next BtnEditarClick tests Pode_Editar_Copia against "C".
    if (numero && Cancela_Copia_Cheque(*numero))
        m_situacao = QStringLiteral("C");
}

void TF_CopiaDeCheques::BtnConsultarClick()
{
    if (!Verifica_Acesso(QStringLiteral("CHQIMP_CONS"), true))
        return;
    // The name must be the one used in registrarConsultaCopiaCheques. CODIGO_CHEQUE is asked back
    // because carregar works by code, not by cheque number.
    const RespostaConsulta r
        = Abre_Consulta({ QStringLiteral("TF_Cons_CopiaChq"), {}, { QStringLiteral("CODIGO_CHEQUE") } });
    if (r.resultado == ResultadoOK)
        carregar(r.campos.value(QStringLiteral("CODIGO_CHEQUE")).toLongLong());
}

void TF_CopiaDeCheques::BtnImprimirTextoClick()
{
    if (!Verifica_Acesso(QStringLiteral("ECH_IMP"), true))
        return;
    // Prints what the fields show, so unsaved edits are included. editando does not touch the
    // print buttons, which work in both modes.
    Imprime_Cheque_Texto({ Valor_Texto_Para_Float(C_Valor->text()), C_Nominal->text(), C_Data->text() });
}

void TF_CopiaDeCheques::BtnImprimirGraficoClick()
{
    Abre_Copia_Grafica_Cheque(C_Numero->text(), C_Conta->text());
}

// The new row goes to the end, with 3 rows as row 3, and its document cell becomes current, where
// Enter starts buscarDuplicata.
void TF_CopiaDeCheques::BtnIncluirDuplicataClick()
{
    const int linha = Duplicatas->rowCount();
    Duplicatas->insertRow(linha);
    Duplicatas->setCurrentCell(linha, ColDuplicata);
}

void TF_CopiaDeCheques::BtnExcluirDuplicataClick()
{
    if (Duplicatas->currentRow() >= 0)
        Duplicatas->removeRow(Duplicatas->currentRow());
}

void TF_CopiaDeCheques::buscarDuplicata(int linha)
{
    const QTableWidgetItem* item = Duplicatas->item(linha, ColDuplicata);
    // A document that is not found leaves the line as typed, so it can be completed by hand.
    const std::optional<LinhaCopiaCheque> achada = item ? Busca_Duplicata_Copia(item->text()) : std::nullopt;
    if (!achada)
        return;
    const QStringList textos { achada->duplicata, achada->fornecedor, achada->conta, achada->historico,
        formatarComMascara(achada->valor, QStringLiteral(",0.00")) };
    for (int c = 0; c < textos.size(); ++c)
        Duplicatas->setItem(linha, c, new QTableWidgetItem(textos[c]));
    // Leaving the document column also keeps the next Enter from starting the same search, as
    // teclasProprias tests the column.
    Duplicatas->setCurrentCell(linha, ColFornecedor);
}

bool TF_CopiaDeCheques::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F12) {
        BtnGravarClick();
        return true;
    }
    // While a cell is being edited the focus is in its editor and not in the grid, so that Enter
    // does not count as a search; one pressed on the grid itself does.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && Duplicatas->hasFocus()
        && Duplicatas->currentColumn() == ColDuplicata) {
        buscarDuplicata(Duplicatas->currentRow());
        return true;
    }
    return FormularioBase::teclasProprias(evento);
}

void TF_CopiaDeCheques::closeEvent(QCloseEvent* evento)
{
    // BtnNovo is disabled exactly while editing. Ignoring the event keeps the window open with the
    // data in it.
    if (!BtnNovo->isEnabled()) {
        ExibeMsg(QStringLiteral("Existem dados não gravados, clique no botao gravar ou cancelar antes de fechar a janela"),
            QStringLiteral("ATENÇÃO"), MsgAviso);
        evento->ignore();
        return;
    }
    FormularioBase::closeEvent(evento);
}

void registrarConsultaCopiaCheques()
{
    DefinicaoConsultaCadastro d;
    d.nome = QStringLiteral("F_Cons_CopiaChq");
    d.titulo = QStringLiteral("Consultar Copias de cheques (F_Cons_CopiaChq)");
    // CH_IMP.* brings CODIGO_CHEQUE along, which BtnConsultarClick needs although no column shows
    // it. The outer join keeps cheques whose bank code has no row in BANCOS.
    d.sql = QStringLiteral("Select CH_IMP.*, BANCOS.NOME NomeBanco from CH_IMP CH_IMP left outer join BANCOS BANCOS on "
                           "(CH_IMP.CODIGO_BANCO = BANCOS.CODIGO) order by CH_IMP.EMISSAO");
    d.colunas = colunasConsulta({ { "NUMERO_CHEQUE", "Nr Cheque" }, { "EMISSAO", "Emissão" },
        { "NUMERO_CONTA", "Nr Conta" }, { "VALOR", "Valor" }, { "NOMINAL", "Nominal" } });
    d.busca.regra = RegraBusca::PrefixoNumero;
    d.busca.colunaCodigo = QStringLiteral("NUMERO_CHEQUE");
    d.legendaOk = QStringLiteral("Confirmar F12");
    // The key differs from d.nome by its leading "T" and is the one that Abre_Consulta is given.
    Registra_Consulta_Cadastro(QStringLiteral("TF_Cons_CopiaChq"), d);
}

} // namespace pellurix
