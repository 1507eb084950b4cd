/*
 * Runs the employee register screen, which adds a payment-plan commission grid, its export and a
 * way into the rights screen to the generic register. The grid is the working copy of the
 * commission: mostrarComissao rebuilds it from a list, comissao reads it back, and BtnGravarClick
 * passes that list to Grava_Funcionario together with the record. m_preenchendo is raised while
 * code refills the grid, so that codigoDigitado reacts to codes typed or looked up and not to the
 * refill. habilitarComissao derives what is enabled from the screen state and C_Vendedor, so it
 * has to run after either changes.
 */
#include "registry/people_fiscal_finance/forms/TF_Funcionarios.h"

#include "registry/people_fiscal_finance/Funcionarios.h"
#include "registry/people_fiscal_finance/forms/EditorCodigoPlano.h"
#include "registry/people_fiscal_finance/forms/TF_FuncioComissao.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/forms/AbasSkin.h"
#include "shared/forms/Formularios.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shell/acessos/forms/TF_Acessos.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// The values are the column indexes of DBGrid_SubProduto; adding one also means changing the
// column count of 6, the header labels and the lists in comissao() and mostrarComissao().
enum Coluna { Codigo, NomePlano, Comissao, De, Ate, Premiacao };

// Accepts a comma or a point as decimal mark: "1,5" reads as 1.5. An absent cell or text that does
// not parse gives 0, so a half-filled row can still be read.
Decimal numeroFuncionarios(const QTableWidget* grade, int linha, int coluna)
{
    const QTableWidgetItem* item = grade->item(linha, coluna);
    QString texto = item ? item->text().trimmed() : QString();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(texto).value_or(Decimal(0));
}

// The plan look-up: the chosen plan's code, 0 when cancelled.
int consultaPlano()
{
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta {
        QStringLiteral("TF_Cons_PlanosDePagamentos"), {}, { QStringLiteral("TabPlanos_PgConsCODIGO_PLANO") } });
    return r.resultado == ResultadoOK ? r.campos.value(QStringLiteral("TabPlanos_PgConsCODIGO_PLANO")).toInt() : 0;
}
} // namespace

TF_Funcionarios::TF_Funcionarios(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_Funcionarios(), pai)
{
    auto* principal = qobject_cast<QVBoxLayout*>(layout());
    // The index is taken before GrupoCampos leaves the layout, so that the tabs can be put in the
    // same place. removeWidget does not delete the group; the scroll area takes it over.
    const int posicao = principal->indexOf(GrupoCampos);
    principal->removeWidget(GrupoCampos);
    PageControl1 = new QTabWidget(this);
    auto* rolagem = new QScrollArea(PageControl1);
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(GrupoCampos);
    PageControl1->addTab(rolagem, QStringLiteral("F&uncionário"));

    auto* aba = new QWidget(PageControl1);
    auto* coluna = new QVBoxLayout(aba);
    L_NomeFuncionario = new QLabel(aba);
    coluna->addWidget(L_NomeFuncionario);
    for (int i = 1; i <= 4; ++i) {
        auto* linha = new QLabel(aba);
        linha->setObjectName(QStringLiteral("LB_AtencaoLinha%1").arg(i));
        linha->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        linha->hide();
        coluna->addWidget(linha);
        LB_AtencaoLinha << linha;
    }
    DBGrid_SubProduto = new QTableWidget(0, 6, aba);
    DBGrid_SubProduto->setObjectName(QStringLiteral("DBGrid_SubProduto"));
    DBGrid_SubProduto->setHorizontalHeaderLabels({ QStringLiteral("Código"), QStringLiteral("Nome plano de pagamento"),
        QStringLiteral("Comissão %"), QStringLiteral("Desconto Max. de:"), QStringLiteral("Desconto Max. Até:"),
        QStringLiteral("Descontinuado") });
    DBGrid_SubProduto->horizontalHeader()->setSectionResizeMode(NomePlano, QHeaderView::Stretch);
    // The delegate gets the look-up and a callback that takes a row number. When that row holds a
    // plan, its figures are reset and the cursor goes to De, past the read-only name.
    DBGrid_SubProduto->setItemDelegateForColumn(Codigo,
        new EditorCodigoPlano(
            consultaPlano,
            [this](int linha) {
                if (planoEscolhido(linha)) {
                    DBGrid_SubProduto->setFocus();
                    DBGrid_SubProduto->setCurrentCell(linha, De);
                }
            },
            DBGrid_SubProduto));
    // The band captions are the longest texts of their columns.
    DBGrid_SubProduto->setWordWrap(false);
    for (const int coluna : { Comissao, De, Ate, Premiacao })
        DBGrid_SubProduto->horizontalHeader()->setSectionResizeMode(coluna, QHeaderView::ResizeToContents);
    // Room for the code and its "..." button.
    DBGrid_SubProduto->horizontalHeader()->resizeSection(Codigo, 90);
    coluna->addWidget(DBGrid_SubProduto);
    auto* botoes = new QHBoxLayout;
    const auto botao = [this, aba, botoes](const char* legenda, void (TF_Funcionarios::*acao)()) {
        auto* b = new QPushButton(QString::fromUtf8(legenda), aba);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
        botoes->addWidget(b);
        return b;
    };
    Btn_Incluir_Item = botao("Incluir ítem", &TF_Funcionarios::Btn_Incluir_ItemClick);
    Btn_Excluir_Itens = botao("Excluir ítem", &TF_Funcionarios::Btn_Excluir_ItensClick);
    Btn_Excluir_TodosItens = botao("Excluir todos ítens", &TF_Funcionarios::Btn_Excluir_TodosItensClick);
    BtnPlanoComissao = botao("F11 - Plano de Comissão", &TF_Funcionarios::BtnPlanoComissaoClick);
    botoes->addStretch();
    coluna->addLayout(botoes);
    PageControl1->addTab(aba, QStringLiteral("C&omissão"));
    principal->insertWidget(posicao, PageControl1, 1);
    Desenha_Abas_Skin(PageControl1);

    BtnExportaPlanoComissao = new QPushButton(QStringLiteral("Exportar"), this);
    BtnExportaPlanoComissao->setToolTip(QStringLiteral("Exportar este plano de comissão para outro funcionário"));
    BtnExportaPlanoComissao->setAutoDefault(false);
    connect(BtnExportaPlanoComissao, &QPushButton::clicked, this, &TF_Funcionarios::BtnExportaPlanoComissaoClick);
    btnliberar = new QPushButton(QStringLiteral("Acessos"), this);
    btnliberar->setObjectName(QStringLiteral("btnliberar"));
    btnliberar->setToolTip(QStringLiteral("Liberar / Retirar Acessos"));
    btnliberar->setAutoDefault(false);
    connect(btnliberar, &QPushButton::clicked, this, &TF_Funcionarios::BtnLiberarClick);
    // Each insertion goes just before the last item of the row. With 8 items, btnliberar lands at
    // index 7 and, the count now being 9, BtnExportaPlanoComissao at 8, leaving the old last item
    // at the end.
    if (auto* linhaBotoes = qobject_cast<QHBoxLayout*>(principal->itemAt(0)->layout())) {
        linhaBotoes->insertWidget(linhaBotoes->count() - 1, btnliberar);
        linhaBotoes->insertWidget(linhaBotoes->count() - 1, BtnExportaPlanoComissao);
    }

    // textChanged also fires when code sets the text, so the warnings follow a record that is
    // loaded and not just typing.
    if (auto* codigo = qobject_cast<QLineEdit*>(controle(QStringLiteral("C_Cod"))))
        connect(codigo, &QLineEdit::textChanged, this, &TF_Funcionarios::C_CodChange);
    // Index 1 is the commission tab, the second one added. setCurrentIndex(1) from code also ends
    // up here when the tab really changes.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba == 1)
            TabComissaoEnter();
    });
    // Without the m_preenchendo test, mostrarComissao would land here as soon as it set a code,
    // when the row has no name item yet and codigoDigitado would use a null pointer.
    connect(DBGrid_SubProduto, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_preenchendo && item->column() == Codigo)
            codigoDigitado(item->row());
    });
    // Both are virtual, and a call made while the base class is under construction cannot reach
    // the versions below; calling them here sets the "N" and "0,00" defaults and the state of the
    // commission buttons.
    LimpaCampos();
    HabilitaEdit(QStringLiteral("D"));
}

// Codes 1 and -1 are the system's default employees. The test uses the code on the screen, whether
// or not it is being edited.
bool TF_Funcionarios::protegido() const
{
    const QString codigo = texto(QStringLiteral("C_Cod")).trimmed();
    return codigo == QLatin1String("1") || codigo == QLatin1String("-1");
}

// True means the action was refused and the user told, so callers must stop there.
bool TF_Funcionarios::recusarProtegido(const QString& titulo)
{
    if (!protegido())
        return false;
    ExibeMsg(QStringLiteral("O funcionario de código \"") + texto(QStringLiteral("C_Cod")).trimmed()
            + QStringLiteral("\" é default (padrão) do sistema e não pode ser excluido / alterado"),
        titulo, MsgErro);
    return true;
}

// Entry i of the list is row i on the screen; codigoDigitado relies on that to remove the right
// entry. Cells without an item give 0 or empty text.
QList<LinhaComissao> TF_Funcionarios::comissao() const
{
    QList<LinhaComissao> linhas;
    for (int i = 0; i < DBGrid_SubProduto->rowCount(); ++i) {
        const QTableWidgetItem* codigo = DBGrid_SubProduto->item(i, Codigo);
        const QTableWidgetItem* nome = DBGrid_SubProduto->item(i, NomePlano);
        linhas << LinhaComissao { codigo ? codigo->text().toInt() : 0, nome ? nome->text() : QString(),
            numeroFuncionarios(DBGrid_SubProduto, i, Comissao), numeroFuncionarios(DBGrid_SubProduto, i, De),
            numeroFuncionarios(DBGrid_SubProduto, i, Ate), numeroFuncionarios(DBGrid_SubProduto, i, Premiacao) };
    }
    return linhas;
}

void TF_Funcionarios::mostrarComissao(const QList<LinhaComissao>& linhas)
{
    m_preenchendo = true;
    DBGrid_SubProduto->setRowCount(0);
    for (const LinhaComissao& l : linhas) {
        const int i = DBGrid_SubProduto->rowCount();
        DBGrid_SubProduto->insertRow(i);
        // Plan 0 is shown as a blank cell, which comissao() reads back as 0.
        DBGrid_SubProduto->setItem(i, Codigo, new QTableWidgetItem(l.plano ? QString::number(l.plano) : QString()));
        auto* nome = new QTableWidgetItem(l.nomePlano);
        nome->setFlags(nome->flags() & ~Qt::ItemIsEditable);
        DBGrid_SubProduto->setItem(i, NomePlano, nome);
        DBGrid_SubProduto->setItem(i, Comissao, new QTableWidgetItem(l.comissao.toString(4)));
        DBGrid_SubProduto->setItem(i, De, new QTableWidgetItem(l.descontoDe.toString(4)));
        DBGrid_SubProduto->setItem(i, Ate, new QTableWidgetItem(l.descontoAte.toString(4)));
        DBGrid_SubProduto->setItem(i, Premiacao, new QTableWidgetItem(l.premiacao.toString(4)));
    }
    m_preenchendo = false;
}

// A plan typed in a row: its name, or the row goes when the plan is in the grid already.
void TF_Funcionarios::codigoDigitado(int linha)
{
    const int plano = DBGrid_SubProduto->item(linha, Codigo)->text().trimmed().toInt();
    if (plano == 0)
        return;
    // The list already contains the row just typed, so a count of 1 is normal and 2 means a
    // repeat. With plan 3 in rows 0 and 2 after typing in row 2, row 2 is removed and row 0 keeps
    // its figures.
    QList<LinhaComissao> linhas = comissao();
    if (Conta_Plano_Comissao(linhas, plano) > 1) {
        linhas.removeAt(linha);
        mostrarComissao(linhas);
        ExibeMsg(QStringLiteral("Plano de pagamento código [") + QString::number(plano)
                + QStringLiteral("] já foi lançado.|Obs: É permitido alterar o plano de pagamento que já foi lançado."),
            QStringLiteral("PLANO DE PAGAMENTO"), MsgInformacao);
        return;
    }
    m_preenchendo = true;
    DBGrid_SubProduto->item(linha, NomePlano)->setText(Nome_Plano(plano));
    m_preenchendo = false;
}

// The grid takes edits when the record is being edited and C_Vendedor is "S"; the row buttons
// depend on editing alone. Export is closed during editing, and the rights button needs the
// Navegando state.
void TF_Funcionarios::habilitarComissao()
{
    const bool editando = estado() == EstadoCadastro::Editando;
    const bool vendedor = texto(QStringLiteral("C_Vendedor")) == QLatin1String("S");
    DBGrid_SubProduto->setEditTriggers(
        editando && vendedor ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    for (QPushButton* b : { Btn_Incluir_Item, Btn_Excluir_Itens, Btn_Excluir_TodosItens, BtnPlanoComissao })
        b->setEnabled(editando);
    BtnExportaPlanoComissao->setEnabled(!editando);
    btnliberar->setEnabled(estado() == EstadoCadastro::Navegando);
}

void TF_Funcionarios::LimpaCampos()
{
    TF_CadastroPadrao::LimpaCampos();
    for (const char* caixa : { "C_Vendedor", "CB_Gerente", "C_entregador", "C_Tecnico", "c_parceiro" })
        definirTexto(QLatin1String(caixa), QStringLiteral("N"));
    definirTexto(QStringLiteral("C_Limite"), QStringLiteral("0,00"));
    definirTexto(QStringLiteral("C_Salario"), QStringLiteral("0,00"));
    if (DBGrid_SubProduto)
        DBGrid_SubProduto->setRowCount(0);
}

void TF_Funcionarios::HabilitaEdit(const QString& modo)
{
    TF_CadastroPadrao::HabilitaEdit(modo);
    if (DBGrid_SubProduto)
        habilitarComissao();
}

void TF_Funcionarios::C_CodChange()
{
    // value(i) gives an empty string past the end of the list: with two warnings, the first two
    // labels show and the other two are hidden.
    const QStringList linhas = Aviso_Limites_Desconto(texto(QStringLiteral("C_Cod")));
    for (int i = 0; i < LB_AtencaoLinha.size(); ++i) {
        LB_AtencaoLinha[i]->setText(linhas.value(i));
        LB_AtencaoLinha[i]->setVisible(!linhas.value(i).isEmpty());
    }
}

void TF_Funcionarios::TabComissaoEnter()
{
    L_NomeFuncionario->setText(Titulo_Comissao(registro()));
    // The rows on the screen, not the stored ones, are handed to Preenche_Planos_Comissao, so that
    // unsaved typing takes part when the tab is opened again.
    mostrarComissao(Preenche_Planos_Comissao(comissao()));
    if (texto(QStringLiteral("C_Vendedor")) != QLatin1String("S"))
        ExibeMsg(QStringLiteral("Não será possível alterar os valores desta guia, pois o funcionário não está marcado "
                                "como vendedor. Os campos ficarão bloqueados para edição."),
            QStringLiteral("IMPORTANTE - NÃO É VENDEDOR"), MsgInformacao);
    habilitarComissao();
}

void TF_Funcionarios::BtnNovoClick()
{
    TF_CadastroPadrao::BtnNovoClick();
    if (estado() != EstadoCadastro::Editando)
        return;
    PageControl1->setCurrentIndex(0);
    // habilitarComissao below reads C_Vendedor, so it has to follow this line; otherwise the grid
    // would keep the state worked out for the previous value.
    definirTexto(QStringLiteral("C_Vendedor"), QStringLiteral("S"));
    definirTexto(QStringLiteral("C_Filial"), QString::number(sessao().iCodigoFilial));
    habilitarComissao();
}

void TF_Funcionarios::BtnEditarClick()
{
    if (recusarProtegido(QStringLiteral("ATENÇÃO")))
        return;
    TF_CadastroPadrao::BtnEditarClick();
    if (estado() == EstadoCadastro::Editando && DBGrid_SubProduto->rowCount() == 0)
        mostrarComissao(Preenche_Planos_Comissao({}));
    habilitarComissao();
}

void TF_Funcionarios::BtnExcluirClick()
{
    if (recusarProtegido(QStringLiteral("ERRO EXCLUIR FUNCIONÁRIO")))
        return;
    TF_CadastroPadrao::BtnExcluirClick();
    habilitarComissao();
}

void TF_Funcionarios::BtnConsultarClick()
{
    TF_CadastroPadrao::BtnConsultarClick();
    const QString codigo = texto(QStringLiteral("C_Cod")).trimmed();
    if (!codigo.isEmpty())
        mostrarComissao(Carrega_Comissao_Funcionario(codigo.toInt()));
    habilitarComissao();
}

void TF_Funcionarios::BtnCancelarClick()
{
    TF_CadastroPadrao::BtnCancelarClick();
    // The grid comes back as stored, so that a cancelled edit leaves nothing of it on the screen.
    const QString codigo = texto(QStringLiteral("C_Cod")).trimmed();
    mostrarComissao(codigo.isEmpty() ? QList<LinhaComissao>() : Carrega_Comissao_Funcionario(codigo.toInt()));
    habilitarComissao();
}

// Does the whole save itself instead of calling the base version, because the record, the user
// choice and the commission rows go to Grava_Funcionario in one call. The order is: validate, ask
// about the system user if the employee is new, write, then return the screen to viewing.
void TF_Funcionarios::BtnGravarClick()
{
    RegistroCadastro r = registro();
    const bool novo = inserindo();
    const QList<LinhaComissao> linhas = comissao();
    if (const auto aviso = Valida_Funcionario(r, novo, linhas)) {
        // "#COMISSAO" marks a problem in the grid and is no control name, so it is handled here
        // and not by avisar.
        if (aviso->foco == QLatin1String("#COMISSAO")) {
            ExibeMsg(aviso->texto, aviso->titulo, aviso->tipo);
            // Changing the tab runs TabComissaoEnter, which rebuilds the grid; the cell is chosen
            // afterwards or the rebuild would lose it.
            PageControl1->setCurrentIndex(1);
            DBGrid_SubProduto->setCurrentCell(0, Comissao);
            return;
        }
        // The first tab is opened before avisar, so that a field it points to is visible.
        PageControl1->setCurrentIndex(0);
        avisar(*aviso);
        return;
    }
    // Asked before the unit of work opens: nothing waits on the user while rows are locked.
    const bool usuario = novo
        && ExibeMsg(
               QStringLiteral("Este funcionário será usuário do sistema?||Caso responda SIM, será concedido acesso "
                              "de LOGIN para esta filial automaticamente.||O restante dos acessos deverá ser "
                              "concedido manualmente, através do botão ACESSOS acima."),
               QStringLiteral("Usuário do Sistema"), MsgPergunta)
            == RespSim;
    QString senhaProvisoria;
    try {
        senhaProvisoria = Grava_Funcionario(r, novo, usuario, linhas);
    } catch (const AbortoSilencioso&) {
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO AO GRAVAR FUNCIONÁRIO"), MsgErro);
        return;
    }
    // The code is taken from the record after the save. Setting it also fires C_CodChange when the
    // text differs, which refreshes the warnings.
    definirTexto(QStringLiteral("C_Cod"), r.value(QStringLiteral("CODIGO")));
    // The state must change before HabilitaEdit, whose override ends in habilitarComissao and
    // reads estado().
    definirEstado(EstadoCadastro::Navegando);
    HabilitaEdit(QStringLiteral("D"));
    // Shown this once and kept nowhere else: the employee changes it at his first logon.
    if (!senhaProvisoria.isEmpty())
        ExibeMsg(QStringLiteral("A senha provisória de ") + r.value(QStringLiteral("NOME")) + QStringLiteral(" é ")
                + senhaProvisoria
                + QStringLiteral(".|Entregue-a somente a ele: ela não será mostrada de novo e deverá ser trocada por "
                                 "uma senha dele (Alt. Senha) no primeiro logon.||Senha segura é aquela que só você "
                                 "conhece."),
            QStringLiteral("SENHA GERADA"), MsgAviso);
}

void TF_Funcionarios::Btn_Incluir_ItemClick()
{
    if (DBGrid_SubProduto->rowCount() == 0) {
        if (ExibeMsg(QStringLiteral("Deseja incluir todos planos de pagamento |para definir comissão/premiação do |")
                    + Titulo_Comissao(registro()) + QStringLiteral("?"),
                QStringLiteral("INCLUIR COMISSÃO / PREMIAÇÃO"), MsgPergunta)
            == RespSim) {
            mostrarComissao(Preenche_Planos_Comissao({}));
        } else {
            mostrarComissao({ LinhaComissao {} });
        }
    } else {
        QList<LinhaComissao> linhas = comissao();
        // The blank row goes above the current one: with row 2 current it becomes row 2 and the
        // old one row 3. With no current row, -1 is raised to 0 and it goes on top.
        linhas.insert(qMax(0, DBGrid_SubProduto->currentRow()), LinhaComissao {});
        mostrarComissao(linhas);
    }
    PageControl1->setCurrentIndex(1);
    DBGrid_SubProduto->setFocus(Qt::OtherFocusReason);
    DBGrid_SubProduto->setCurrentCell(qMax(0, DBGrid_SubProduto->currentRow()), Codigo);
}

void TF_Funcionarios::Btn_Excluir_ItensClick()
{
    // Changes the screen alone; the stored rows stay until BtnGravarClick, and BtnCancelarClick
    // reads them back.
    if (DBGrid_SubProduto->currentRow() >= 0)
        DBGrid_SubProduto->removeRow(DBGrid_SubProduto->currentRow());
}

void TF_Funcionarios::Btn_Excluir_TodosItensClick()
{
    DBGrid_SubProduto->setRowCount(0);
}

void TF_Funcionarios::aplicarPlanoComissao(const QList<FaixaComissao>& faixas)
{
    // Replaces the grid: rows entered earlier are not merged with the plan.
    mostrarComissao(Aplica_Plano_Comissao(faixas));
}

void TF_Funcionarios::BtnPlanoComissaoClick()
{
    // F11 comes here from teclasProprias without passing through the button, so the disabled state
    // has to be tested by hand.
    if (!BtnPlanoComissao->isEnabled())
        return;
    TF_FuncioComissao dialogo(this);
    if (dialogo.exec() == QDialog::Accepted)
        aplicarPlanoComissao(dialogo.faixas());
    DBGrid_SubProduto->setFocus(Qt::OtherFocusReason);
}

void TF_Funcionarios::BtnExportaPlanoComissaoClick()
{
    const QList<LinhaComissao> linhas = comissao();
    if (linhas.isEmpty()) {
        ExibeMsg(QStringLiteral("Não existe nenhum Plano de Comissão definido para este funcionário."),
            QStringLiteral("ATENÇÃO"), MsgErro);
        return;
    }
    const QString nome = texto(QStringLiteral("C_Nome"));
    if (ExibeMsg(QStringLiteral("Atenção !!!|O Plano de Comissão de todos funcionários será substituido pelo Plano de "
                                "Comissão deste funcinário (")
                + nome + QStringLiteral(").||Deseja realmente alterar comissão de todos funcionários ?"),
            QStringLiteral("ATENÇÃO"), MsgPergunta)
        != RespSim)
        return;
    try {
        // False ends the action without the success message.
        if (!Exporta_Plano_Comissao(texto(QStringLiteral("C_Cod")).toInt(), nome, linhas))
            return;
    } catch (const AbortoSilencioso&) {
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO AO EXPORTAR PLANO DE COMISSÃO FUNCIONÁRIO"), MsgErro);
        return;
    }
    ExibeMsg(QStringLiteral("Plano de Comissão exportado com sucesso."), QStringLiteral("EXPORTAR COMISSÃO"), MsgAviso);
}

bool TF_Funcionarios::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F11) {
        BtnPlanoComissaoClick();
        return true;
    }
    // While a cell is being edited the focus is on the editor, a descendant of the grid, so both
    // cases are tested. Keys that avancarNaGrade does not take go on to the base class.
    QWidget* foco = focusWidget();
    if (foco && (foco == DBGrid_SubProduto || DBGrid_SubProduto->isAncestorOf(foco)) && avancarNaGrade(evento->key()))
        return true;
    return TF_CadastroPadrao::teclasProprias(evento);
}

void TF_Funcionarios::BtnLiberarClick()
{
    if (!Verifica_Acesso(QStringLiteral("CONTROLE_ACESSO"), true))
        return;
    const QString codigo = texto(QStringLiteral("C_Cod")).trimmed();
    // The rights screen works on the employee named here, so the target is set before it opens.
    alvoAcessos().sUsuarioAcessos = codigo;
    if (codigo.isEmpty()) {
        ExibeMsg(QStringLiteral("Antes de criar os acessos é preciso |confirmar o cadastro do funcionário."),
            QStringLiteral("LIBERAÇÃO DE ACESSOS"), MsgErro);
        return;
    }
    if (!Verifica_Usuario_Principal(sessao().iCodigoUsuario)) {
        ExibeMsg(QStringLiteral("Acesso permitido apenas ao usuário principal."),
            QStringLiteral("LIBERAÇÃO DE ACESSOS"), MsgErro);
        return;
    }
    // Static, so that the pointer outlasts the click and a later one can find the same window;
    // QPointer turns null when the window is destroyed.
    static QPointer<TF_Acessos> acessos;
    Abre_Formulario(acessos, 1, true);
}

bool TF_Funcionarios::escolherPlano(int linha)
{
    const int plano = consultaPlano();
    if (plano == 0)
        return false;
    // The typed-row rule runs here too: a plan already in the grid takes the row away.
    DBGrid_SubProduto->item(linha, Codigo)->setText(QString::number(plano));
    return planoEscolhido(linha);
}

// Returns false when the row index is past the end or the code reads as 0. Otherwise the figures
// go back to 0, as a newly chosen plan starts without any; these changes are outside the code
// column, so codigoDigitado is not run.
bool TF_Funcionarios::planoEscolhido(int linha)
{
    if (linha >= DBGrid_SubProduto->rowCount() || DBGrid_SubProduto->item(linha, Codigo)->text().trimmed().toInt() == 0)
        return false;
    for (const int coluna : { Comissao, De, Ate, Premiacao })
        DBGrid_SubProduto->item(linha, coluna)->setText(QStringLiteral("0"));
    return true;
}

// Moves through a row in the order Codigo, De, Ate, Comissao, Premiacao on Enter or Tab, stepping
// over the read-only name. True means the key was used; when the grid is closed to edits it
// returns false and teclasProprias passes the key to the base class.
bool TF_Funcionarios::avancarNaGrade(int tecla)
{
    const bool avanca = tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab;
    const int linha = DBGrid_SubProduto->currentRow();
    const int coluna = DBGrid_SubProduto->currentColumn();
    if (linha < 0 || DBGrid_SubProduto->editTriggers() == QAbstractItemView::NoEditTriggers)
        return false;
    // Down in the last column goes to the start of the next row, adding one if needed: on row 2 of
    // a grid with rows 0 to 2, 2 + 1 equals the row count, so a blank row 3 is appended first.
    if (tecla == Qt::Key_Down && coluna == Premiacao) {
        if (linha + 1 == DBGrid_SubProduto->rowCount()) {
            QList<LinhaComissao> linhas = comissao();
            linhas << LinhaComissao {};
            mostrarComissao(linhas);
        }
        DBGrid_SubProduto->setCurrentCell(linha + 1, Codigo);
        return true;
    }
    if (!avanca)
        return false;
    const auto ir = [this](int l, int c) {
        DBGrid_SubProduto->setFocus();
        DBGrid_SubProduto->setCurrentCell(l, c); // leaving the cell posts what was typed
    };
    switch (coluna) {
    case Codigo: {
        // Stepping to the name cell posts the typed code, so codigoDigitado has run before the
        // code is read below.
        ir(linha, NomePlano);
        if (linha >= DBGrid_SubProduto->rowCount())
            return true; // the typed plan was already in the grid: its row went
        const QString codigo = DBGrid_SubProduto->item(linha, Codigo)->text().trimmed();
        // A code with no plan name opens the look-up; if that is cancelled, the cursor returns to
        // Codigo.
        if (Nome_Plano(codigo.toInt()).isEmpty() && !escolherPlano(linha)) {
            if (linha < DBGrid_SubProduto->rowCount())
                ir(linha, Codigo);
            return true;
        }
        ir(linha, De);
        return true;
    }
    case NomePlano: {
        const QTableWidgetItem* codigo = DBGrid_SubProduto->item(linha, Codigo);
        ir(linha, codigo && !codigo->text().trimmed().isEmpty() ? De : Codigo);
        return true;
    }
    case De:
        ir(linha, Ate);
        return true;
    case Ate:
        ir(linha, Comissao);
        return true;
    case Comissao:
        ir(linha, Premiacao);
        return true;
    default:
        // Enter in Premiacao stays in the cell but still posts the text, since the focus leaves
        // the editor.
        ir(linha, Premiacao);
        return true;
    }
}

} // namespace pellurix
