/*
 * Runs the CFOP register, whose record travels as a RegistroCFOP: registroDaTela reads it from the
 * widgets and mostrarCFOP puts it back. Valida_CFOP, Grava_CFOP, Exclui_CFOP and Le_CFOP do the
 * checking and storage. Two values steer the form: estado tells whether it is editing, while
 * m_modo remembers which command last set it (NOVO, EDIT or CONSULTA) and decides how a save or
 * cancel behaves. The compatible and suggested lists are not typed; Configurar opens one of two
 * panels, which hand the new list back through a callback. The command buttons do nothing while a
 * panel is open.
 */
#include "registry/people_fiscal_finance/forms/TF_CFOP.h"

#include "registry/people_fiscal_finance/CadastroCFOP.h"
#include "registry/people_fiscal_finance/ConsultaCFOP.h"
#include "registry/people_fiscal_finance/forms/PaineisCFOP.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Erros.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/dialogos/TF_NF999_PisCofins.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shared/texto/Texto.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace pellurix {

namespace {
// Appended to the error's own text when a save or a delete throws.
const QString kTransacaoCancelada = QStringLiteral(u"|A Transação será cancelada");
const QString kAlteracaoTecnico = QStringLiteral(u"A alteração deste campo deve ser feita por um técnico");

// The names given here are relied on further down: the constructor fetches the key's control as
// C_Natureza, and the look-up's answer is read under prefixoConsulta followed by colunaChave,
// TabNat_OperConsCODIGO_NATUREZA.
DefinicaoCadastro definicaoCfop()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_CFOP");
    d.formulario = QStringLiteral("F_CFOP");
    d.titulo = QStringLiteral("Cadastro de CFOP (F_CFOP)");
    d.tabela = QStringLiteral("NAT_OPER");
    d.colunaChave = QStringLiteral("CODIGO_NATUREZA");
    d.regraChave = RegraChave::Digitada;
    d.chave = { QStringLiteral("CODIGO_NATUREZA"), QStringLiteral("C_Natureza"), QStringLiteral("CFOP"),
        TipoCampo::Maiusculo, 6, {} };
    d.prefixoDireitos = QStringLiteral("COP");
    d.consulta = QStringLiteral("TF_Cons_NatOper");
    d.prefixoConsulta = QStringLiteral("TabNat_OperCons");
    return d;
}

// The object behind the returned QLineEdit is a TEditRegras. The callers that cast it back to call
// restringirA depend on that, so this must keep creating one.
QLineEdit* edit(QWidget* pai, const char* nome, int tamanho, bool maiusculas = true)
{
    auto* e = new TEditRegras(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    if (maiusculas)
        e->definirCaixa(CaixaEdit::Maiusculas);
    return e;
}

QComboBox* lista(QWidget* pai, const char* nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

QPlainTextEdit* memo(QWidget* pai, const char* nome)
{
    auto* m = new QPlainTextEdit(pai);
    m->setObjectName(QLatin1String(nome));
    m->setTabChangesFocus(true);
    m->setMaximumHeight(48);
    // Every typed letter is upper case.
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m] {
        const QString texto = m->toPlainText();
        if (texto == texto.toUpper())
            return;
        // setPlainText sends the cursor to the start, so its position is saved first and restored
        // afterwards; without this each lower-case letter typed in mid-text would throw the user
        // back to the beginning. The blocker keeps the replacement from raising textChanged again.
        QTextCursor cursor = m->textCursor();
        const int posicao = cursor.position();
        const QSignalBlocker bloqueio(m);
        m->setPlainText(texto.toUpper());
        cursor = m->textCursor();
        // Upper-casing can change the length of a text, so the old position is capped at the new
        // size.
        cursor.setPosition(qMin(posicao, int(texto.size())));
        m->setTextCursor(cursor);
    });
    return m;
}

// Blank text selects nothing, and so does a value the list does not hold, since findText then
// gives -1. The match is on the whole text, case included.
void posicionar(QComboBox* c, const QString& texto)
{
    c->setCurrentIndex(texto.trimmed().isEmpty() ? -1 : c->findText(texto, Qt::MatchExactly));
}

// Rates are shown with four decimal places, both when a record is loaded and after validation.
QString taxa(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral("0.0000"));
}
} // namespace

// The order matters here. montarCampos creates the widgets that the lists, HabilitaEdit and
// LimpaCampos work on, and the two panels must exist before LimpaCampos, which compares each
// edit's parent with them.
TF_CFOP::TF_CFOP(QWidget* pai)
    : TF_CadastroPadrao(definicaoCfop(), pai)
{
    C_Natureza = qobject_cast<QLineEdit*>(controle(QStringLiteral("C_Natureza")));
    C_Natureza->setMaximumWidth(90);
    if (auto* campos = qobject_cast<QFormLayout*>(GrupoCampos->layout())) {
        lbDesc = new QLabel(QStringLiteral("---"), GrupoCampos);
        lbDesc->setObjectName(QStringLiteral("lbDesc"));
        lbDesc->setStyleSheet(QStringLiteral("font-weight: bold; color: navy"));
        // What the code means, beside it: a row less on a notebook's screen.
        int linhaCodigo = -1;
        // The code's field is taken out of its form row and put back inside a horizontal layout in
        // the same row, so the row keeps its label and gains the description.
        QFormLayout::ItemRole papel {};
        campos->getWidgetPosition(C_Natureza, &linhaCodigo, &papel);
        campos->removeWidget(C_Natureza);
        auto* codigo = new QHBoxLayout;
        codigo->addWidget(C_Natureza);
        codigo->addSpacing(12);
        codigo->addWidget(lbDesc, 1);
        campos->setLayout(linhaCodigo, QFormLayout::FieldRole, codigo);
        campos->addRow(montarCampos());
    }
    pnOperacao = new PainelCodigosCFOP(this);
    pnMaisFiltros = new PainelFiltrosCFOP(this);

    connect(C_Natureza, &QLineEdit::textEdited, this, [this] {
        // A typed "." is the decimal comma.
        if (C_Natureza->text().contains(QLatin1Char('.'))) {
            // setText moves the cursor to the end, so a point typed in the middle of the code
            // needs the position put back. The replacement is one character for one, so the old
            // position still fits.
            const int posicao = C_Natureza->cursorPosition();
            C_Natureza->setText(C_Natureza->text().replace(QLatin1Char('.'), QLatin1Char(',')));
            C_Natureza->setCursorPosition(posicao);
        }
        // Qt emits textEdited only for the user's own changes and before textChanged, so the flag
        // tells the next handler that the change was typed. It is raised after the setText above,
        // whose own textChanged therefore still counts as not typed.
        m_digitando = true;
    });
    connect(C_Natureza, &QLineEdit::textChanged, this, [this] {
        // Only a typed change may empty the related CFOPs. Text set by the program arrives with
        // the flag down, and the flag is lowered again after each use.
        aplicarRegraCodigo(m_digitando);
        m_digitando = false;
    });
    Carrega_Listas_Escolha();
    HabilitaEdit(QStringLiteral("D"));
    LimpaCampos();
    m_modo.clear();
}

// Lays the fields out in one grid and returns it for the constructor to add as a form row. linha
// moves on with the last widget of each row, so the earlier widgets of that row must use it
// without the increment.
QWidget* TF_CFOP::montarCampos()
{
    auto* area = new QWidget(GrupoCampos);
    auto* g = new QGridLayout(area);
    g->setContentsMargins(0, 0, 0, 0);
    int linha = 0;
    const auto rotulo = [area](const QString& texto) { return new QLabel(texto, area); };
    // Makes a Configurar button that passes its tipo to Configurar. Each tipo must be one that
    // Configurar knows, because an unknown one does nothing there. The buttons are gathered in
    // m_links so that HabilitaEdit can keep them enabled.
    const auto link = [this, area](const QString& tipo, const char* nome) {
        auto* b = new QToolButton(area);
        b->setObjectName(QLatin1String(nome));
        b->setText(QStringLiteral("Configurar"));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, tipo] { Configurar(tipo); });
        m_links << b;
        return b;
    };

    cbTipo = lista(area, "cbTipo");
    g->addWidget(rotulo(QStringLiteral("Tipo")), linha, 0);
    g->addWidget(cbTipo, linha++, 1, 1, 3);
    C_NomeNatureza = edit(area, "C_NomeNatureza", 400);
    g->addWidget(rotulo(QStringLiteral("Nome")), linha, 0);
    g->addWidget(C_NomeNatureza, linha++, 1, 1, 5);
    // The two texts side by side, and the three related CFOPs in one band below: the register opens whole, its last
    // row in view, on a 1366 x 768 notebook.
    Memo_Classificacao = memo(area, "Memo_Classificacao");
    Memo_OBS = memo(area, "Memo_OBS");
    auto* textos = new QHBoxLayout;
    textos->addWidget(Memo_Classificacao, 1);
    textos->addWidget(rotulo(QStringLiteral(u"Observação")));
    textos->addWidget(Memo_OBS, 1);
    g->addWidget(rotulo(QStringLiteral(u"Classificação")), linha, 0);
    g->addLayout(textos, linha++, 1, 1, 5);

    C_Cst_PisCofins = edit(area, "C_Cst_PisCofins", 2);
    C_Cst_PisCofins->setMaximumWidth(40);
    // The description keeps the letter case of the CST table, so upper-casing is off for this
    // field alone.
    C_NomeCst_PisCofins = edit(area, "C_NomeCst_PisCofins", 200, false);
    C_NomeCst_PisCofins->setReadOnly(true);
    C_NomeCst_PisCofins->setFocusPolicy(Qt::NoFocus);
    auto* tabelaCst = new QToolButton(area);
    tabelaCst->setObjectName(QStringLiteral("Img_ConsultaCST_PisCofins"));
    tabelaCst->setText(QStringLiteral("..."));
    tabelaCst->setToolTip(QStringLiteral(u"Tabela de CST do PIS/COFINS"));
    tabelaCst->setFocusPolicy(Qt::NoFocus);
    connect(tabelaCst, &QToolButton::clicked, this, [this] { escolherCstPisCofins(); });
    auto* linhaCst = new QHBoxLayout;
    linhaCst->addWidget(C_Cst_PisCofins);
    linhaCst->addWidget(tabelaCst);
    linhaCst->addWidget(C_NomeCst_PisCofins, 1);
    g->addWidget(rotulo(QStringLiteral(u"CST padrão do Pis/Cofins")), linha, 0);
    g->addLayout(linhaCst, linha++, 1, 1, 5);
    C_Aliq_Pis = edit(area, "C_Aliq_Pis", 12);
    C_Aliq_Cofins = edit(area, "C_Aliq_Cofins", 12);
    for (QLineEdit* e : { C_Aliq_Pis, C_Aliq_Cofins }) {
        // The cast holds because edit() creates a TEditRegras. Only digits and the decimal comma
        // can be entered.
        static_cast<TEditRegras*>(e)->restringirA(QStringLiteral("0123456789,"));
        e->setAlignment(Qt::AlignRight);
    }
    g->addWidget(rotulo(QStringLiteral(u"Alíq. PIS (%)")), linha, 0);
    g->addWidget(C_Aliq_Pis, linha, 1);
    g->addWidget(rotulo(QStringLiteral(u"Alíq. COFINS (%)")), linha, 2);
    g->addWidget(C_Aliq_Cofins, linha++, 3);

    // Each row gives the member to fill, its object name, its label, the tipo sent to Configurar
    // and the button's object name. The member is held by address because the loop below creates
    // the widget and stores it there.
    const struct {
        QLineEdit** campo;
        const char* nome;
        const char* rotulo;
        const char* tipo;
        const char* link;
    } listas[] = {
        { &C_CSTs_ICMS_Compativeis, "C_CSTs_ICMS_Compativeis", "CSTs do ICMS compatíveis", "CSTV",
            "Btn_Habilitar_ComboBox_FilialVenda" },
        { &CSOSN_COMP, "CSOSN_COMP", "CSOSNs compatíveis", "CSOSNV", "Panel1" },
        { &edtCSTSugestao, "edtCSTSugestao", "CSTs sugeridos", "CSTS", "Panel2" },
        { &edtCSOSNSugestao, "edtCSOSNSugestao", "CSOSNs sugeridos", "CSOSNS", "Panel3" },
    };
    // These lists are read-only and stay out of m_editaveis, so HabilitaEdit never opens them and
    // their text changes only through the panels or a loaded record. The labels carry accents in
    // plain literals, hence fromUtf8.
    for (const auto& l : listas) {
        *l.campo = edit(area, l.nome, 50);
        (*l.campo)->setReadOnly(true);
        g->addWidget(rotulo(QString::fromUtf8(l.rotulo)), linha, 0);
        g->addWidget(*l.campo, linha, 1, 1, 4);
        g->addWidget(link(QLatin1String(l.tipo), l.link), linha++, 5);
    }

    chkIncideFCP = new QCheckBox(QStringLiteral("Este CFOP Destaca FCP?"), area);
    chkIncideFCP->setObjectName(QStringLiteral("chkIncideFCP"));
    cbEmiteNF = new QCheckBox(QStringLiteral("Este CFOP Emite NF?"), area);
    cbEmiteNF->setObjectName(QStringLiteral("cbEmiteNF"));
    cbAtivo = new QCheckBox(QStringLiteral("CFOP Ativo (Mais Comuns)"), area);
    cbAtivo->setObjectName(QStringLiteral("cbAtivo"));
    g->addWidget(chkIncideFCP, linha, 1, 1, 2);
    g->addWidget(cbEmiteNF, linha, 3);
    g->addWidget(cbAtivo, linha++, 4, 1, 2);

    auto* relacionados = new QGridLayout;
    relacionados->setContentsMargins(0, 0, 0, 0);
    const char* nomes[3] = { "edtC_CFOP_RELACIONADO_DENTRO", "edtC_CFOP_RELACIONADO_FORA", "edtC_CFOP_RELACIONADO_EX" };
    const char* botoes[3] = { "BtnConsCFOPDentro", "BtnConsCFOPFora", "BtnConsCFOPExterior" };
    // Index 0 is the related CFOP inside the state, 1 outside it and 2 abroad. The same order is
    // used by the rule's labels, by grupoProprio and by the record's three related fields.
    for (int i = 0; i < 3; ++i) {
        rotuloRelacionado[i] = rotulo(RegraCodigoCFOP().rotulos[i]);
        relacionado[i] = edit(area, nomes[i], 5);
        static_cast<TEditRegras*>(relacionado[i])->restringirA(QStringLiteral("0123456789,"));
        relacionado[i]->setMaximumWidth(70);
        relacionado[i]->setToolTip(QStringLiteral(u"CFOP 9,999 = Não existe CFOP relacionado"));
        BtnConsCFOP[i] = new QToolButton(area);
        BtnConsCFOP[i]->setObjectName(QLatin1String(botoes[i]));
        BtnConsCFOP[i]->setText(QStringLiteral("..."));
        BtnConsCFOP[i]->setFocusPolicy(Qt::NoFocus);
        lbInexistente[i] = rotulo(QStringLiteral("Inexistente"));
        lbInexistente[i]->setObjectName(QStringLiteral("lbInexistente%1").arg(i + 1));
        lbInexistente[i]->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        lbInexistente[i]->hide();
        connect(BtnConsCFOP[i], &QToolButton::clicked, this, [this, i] { consultarRelacionado(i); });
        connect(relacionado[i], &QLineEdit::textChanged, this, [this, i](const QString& texto) {
            // Punctuation is ignored: "9,999" becomes "9999" and shows the red label, while
            // "5,102" becomes "5102" and hides it. As textChanged also fires for text set by the
            // program, a loaded record is marked as well.
            lbInexistente[i]->setVisible(Somente_Digitos(texto) == QLatin1String("9999"));
        });
        // Each locality takes three columns: field, button and warning, under a label that spans
        // them. For i = 1 these are columns 3, 4 and 5, and column 5 takes the spare width.
        relacionados->addWidget(rotuloRelacionado[i], 0, 3 * i, 1, 3);
        relacionados->addWidget(relacionado[i], 1, 3 * i);
        relacionados->addWidget(BtnConsCFOP[i], 1, 3 * i + 1, Qt::AlignLeft);
        relacionados->addWidget(lbInexistente[i], 1, 3 * i + 2);
        relacionados->setColumnStretch(3 * i + 2, 1);
    }
    g->addWidget(rotulo(QStringLiteral("CFOPs relacionados")), linha, 0, Qt::AlignBottom);
    g->addLayout(relacionados, linha++, 1, 1, 5);

    cbFinalidade = lista(area, "cbFinalidade");
    cbAplicacao = lista(area, "cbAplicacao");
    cbTipoTribNFe = lista(area, "cbTipoTribNFe");
    g->addWidget(rotulo(QStringLiteral("Finalidade")), linha, 0);
    g->addWidget(cbFinalidade, linha, 1, 1, 3);
    btnConfig = new QPushButton(QStringLiteral("C&onfigurar"), area);
    btnConfig->setObjectName(QStringLiteral("btnConfig"));
    btnConfig->setToolTip(QStringLiteral("Configurar Sugeridos da Finalidade"));
    btnConfig->setAutoDefault(false);
    connect(btnConfig, &QPushButton::clicked, this, &TF_CFOP::btnConfigClick);
    g->addWidget(btnConfig, linha++, 4, Qt::AlignLeft);
    g->addWidget(rotulo(QStringLiteral(u"Aplicação")), linha, 0);
    g->addWidget(cbAplicacao, linha++, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral(u"Tipo de Tributação na NF-e:")), linha, 0);
    g->addWidget(cbTipoTribNFe, linha++, 1, 1, 3);

    edNatOperComp = edit(area, "edNatOperComp", 90);
    edNatOperPadrao = edit(area, "edNatOperPadrao", 90);
    edtMaisFiltros = edit(area, "edtMaisFiltros", 200);
    for (QLineEdit* e : { edNatOperComp, edNatOperPadrao, edtMaisFiltros })
        e->setReadOnly(true);
    g->addWidget(rotulo(QStringLiteral("Nat. Oper. Comp.")), linha, 0);
    g->addWidget(edNatOperComp, linha, 1, 1, 4);
    g->addWidget(link(QStringLiteral("NOPC"), "Panel5"), linha++, 5);
    g->addWidget(rotulo(QStringLiteral(u"Nat. Oper. Padrão")), linha, 0);
    g->addWidget(edNatOperPadrao, linha, 1, 1, 4);
    g->addWidget(link(QStringLiteral("NOPP"), "Panel9"), linha++, 5);
    g->addWidget(rotulo(QStringLiteral("Mais Filtros")), linha, 0);
    g->addWidget(edtMaisFiltros, linha, 1, 1, 4);
    g->addWidget(link(QStringLiteral("FILTROS"), "Panel12"), linha++, 5);
    g->setColumnStretch(4, 1);

    // The fields whose read-only flag HabilitaEdit switches. C_Natureza is left out because only a
    // new record may have its code typed, and the list fields because they are filled through
    // panels.
    m_editaveis = { C_NomeNatureza, Memo_Classificacao, Memo_OBS, C_Cst_PisCofins, C_Aliq_Pis, C_Aliq_Cofins,
        relacionado[0], relacionado[1], relacionado[2] };
    // The name serves as the classification when that is still blank; a classification already
    // written is left alone.
    connect(C_NomeNatureza, &QLineEdit::editingFinished, this, [this] {
        if (Memo_Classificacao->toPlainText().trimmed().isEmpty())
            Memo_Classificacao->setPlainText(C_NomeNatureza->text());
    });
    connect(C_Cst_PisCofins, &QLineEdit::editingFinished, this, [this] { mostrarCstPisCofins(); });
    return area;
}

void TF_CFOP::Carrega_Listas_Escolha()
{
    const struct {
        QComboBox* lista;
        const char* coluna;
    } listas[] = { { cbAplicacao, "APLICACAO" }, { cbFinalidade, "FINALIDADE" }, { cbTipo, "TIPO" },
        { cbTipoTribNFe, "TIPO_TRIBUTACAO_NA_EMISSAO_NF" } };
    // The choices come from the values of each column. A combo box selects its first item when it
    // is filled from empty, so the index is set back to -1 to leave the choice open.
    for (const auto& l : listas) {
        l.lista->clear();
        l.lista->addItems(Valores_Coluna_CFOP(QLatin1String(l.coluna)));
        l.lista->setCurrentIndex(-1);
    }
}

void TF_CFOP::mostrarCstPisCofins()
{
    // The text starts empty, so the old description disappears when the look-up supplies none.
    QString descricao;
    Descricao_CST_PisCofins(C_Cst_PisCofins->text().trimmed(), descricao);
    C_NomeCst_PisCofins->setText(descricao);
}

void TF_CFOP::escolherCstPisCofins()
{
    if (estado() != EstadoCadastro::Editando)
        return;
    QString cst;
    Escolhe_CST_PisCofins(C_Cst_PisCofins->text().trimmed(), cst);
    C_Cst_PisCofins->setText(cst);
    // setText does not raise editingFinished, so the description has to be refreshed here.
    mostrarCstPisCofins();
}

// Adapts the form to the code in C_Natureza: its description, the three labels and which related
// CFOP is the code's own. With esvaziar the other two are emptied, since they belonged to the code
// before the typing; loading a record or starting an edit passes false to keep them.
void TF_CFOP::aplicarRegraCodigo(bool esvaziar)
{
    const QString texto = Extrai_Numeros_e_Virgula(C_Natureza->text());
    const RegraCodigoCFOP regra = Regra_Codigo_CFOP(texto);
    lbDesc->setText(regra.descricao);
    for (int i = 0; i < 3; ++i)
        rotuloRelacionado[i]->setText(regra.rotulos[i]);
    // An empty code still resets the description and labels above, but leaves the related fields
    // as they are.
    if (texto.isEmpty())
        return;
    for (int i = 0; i < 3; ++i) {
        const bool proprio = regra.grupoProprio == i;
        for (QWidget* w : { static_cast<QWidget*>(rotuloRelacionado[i]), static_cast<QWidget*>(relacionado[i]),
                 static_cast<QWidget*>(BtnConsCFOP[i]) })
            w->setEnabled(!proprio);
        // The CFOP's own locality takes the CFOP itself once it is whole ("5,102"); typing empties the others.
        if (proprio && texto.size() == 5)
            relacionado[i]->setText(texto);
        else if (!proprio && esvaziar && regra.grupoProprio >= 0)
            relacionado[i]->clear();
    }
}

void TF_CFOP::consultarRelacionado(int indice)
{
    // Needed besides the enabled flag: aplicarRegraCodigo enables the buttons of the other
    // localities whatever the state, also when a record is only being shown.
    if (estado() != EstadoCadastro::Editando)
        return;
    const QString campo = QStringLiteral("TabNat_OperConsCODIGO_NATUREZA");
    const RespostaConsulta resposta
        = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_NatOper"), {}, { campo } });
    if (resposta.resultado == ResultadoCancelar)
        return;
    const QString codigo = Codigo_CFOP_Armazenado(resposta.campos.value(campo).toString());
    // The related fields accept digits and the comma, so a code that comes with a point, such as
    // "6.102", is shown as "6,102".
    relacionado[indice]->setText(QString(codigo).replace(QLatin1Char('.'), QLatin1Char(',')));
}

// Collects the form's fields into a new record and checks nothing; BtnGravarClick passes the
// result to Valida_CFOP before saving. A combo box with no choice gives empty text.
RegistroCFOP TF_CFOP::registroDaTela() const
{
    RegistroCFOP r;
    r.codigo = C_Natureza->text().trimmed();
    r.tipo = cbTipo->currentText();
    r.nome = C_NomeNatureza->text();
    r.classificacao = Memo_Classificacao->toPlainText();
    r.observacao = Memo_OBS->toPlainText();
    r.cstPisCofins = C_Cst_PisCofins->text().trimmed();
    r.aliqPis = Valor_Texto_Para_Float(C_Aliq_Pis->text());
    r.aliqCofins = Valor_Texto_Para_Float(C_Aliq_Cofins->text());
    r.cstIcmsValidacao = C_CSTs_ICMS_Compativeis->text();
    r.csosnValidacao = CSOSN_COMP->text();
    r.cstIcmsSugestao = edtCSTSugestao->text();
    r.csosnSugestao = edtCSOSNSugestao->text();
    r.incideFcp = chkIncideFCP->isChecked();
    r.relacionadoDentro = relacionado[0]->text().trimmed();
    r.relacionadoFora = relacionado[1]->text().trimmed();
    r.relacionadoEx = relacionado[2]->text().trimmed();
    r.finalidade = cbFinalidade->currentText();
    r.aplicacao = cbAplicacao->currentText();
    r.emiteNf = cbEmiteNF->isChecked();
    r.ativo = cbAtivo->isChecked();
    r.natOperCompativeis = edNatOperComp->text();
    r.natOperDefault = edNatOperPadrao->text();
    // The type of taxation is kept between bars, so a choice X becomes "|X|". No choice must stay
    // an empty text and not turn into "||". mostrarCFOP removes the bars again before it looks for
    // the item.
    r.tipoTributacao = cbTipoTribNFe->currentText().isEmpty()
        ? QString()
        : QLatin1Char('|') + cbTipoTribNFe->currentText() + QLatin1Char('|');
    r.maisFiltros = edtMaisFiltros->text();
    return r;
}

// Fills the form from a record without touching estado or m_modo, which are the caller's to set.
// Values missing from a combo box's list appear as no choice.
void TF_CFOP::mostrarCFOP(const RegistroCFOP& r)
{
    {
        // With signals blocked, the new code does not run the rule while the related fields still
        // hold the previous record. The rule is run by hand at the end instead.
        const QSignalBlocker bloqueio(C_Natureza);
        C_Natureza->setText(r.codigo);
    }
    posicionar(cbTipo, r.tipo);
    C_NomeNatureza->setText(r.nome);
    Memo_Classificacao->setPlainText(r.classificacao);
    Memo_OBS->setPlainText(r.observacao);
    C_Cst_PisCofins->setText(r.cstPisCofins);
    mostrarCstPisCofins();
    C_Aliq_Pis->setText(taxa(r.aliqPis));
    C_Aliq_Cofins->setText(taxa(r.aliqCofins));
    C_CSTs_ICMS_Compativeis->setText(r.cstIcmsValidacao);
    CSOSN_COMP->setText(r.csosnValidacao);
    edtCSTSugestao->setText(r.cstIcmsSugestao);
    edtCSOSNSugestao->setText(r.csosnSugestao);
    chkIncideFCP->setChecked(r.incideFcp);
    relacionado[0]->setText(r.relacionadoDentro);
    relacionado[1]->setText(r.relacionadoFora);
    relacionado[2]->setText(r.relacionadoEx);
    posicionar(cbFinalidade, r.finalidade);
    posicionar(cbAplicacao, r.aplicacao);
    posicionar(cbTipoTribNFe, QString(r.tipoTributacao).remove(QLatin1Char('|')));
    cbEmiteNF->setChecked(r.emiteNf);
    cbAtivo->setChecked(r.ativo);
    edNatOperComp->setText(r.natOperCompativeis);
    edNatOperPadrao->setText(r.natOperDefault);
    edtMaisFiltros->setText(r.maisFiltros);
    // Must come after the related CFOPs are set, because it replaces the own locality's value with
    // the code itself when that has its full five characters.
    aplicarRegraCodigo(false);
}

void TF_CFOP::LimpaCampos()
{
    TF_CadastroPadrao::LimpaCampos();
    // Without the widgets of montarCampos there is nothing more to clear.
    if (!cbTipo)
        return;
    // findChildren also goes down into the two panels, so edits placed directly in them are
    // skipped. Emptying C_Natureza raises textChanged, which resets the description and the
    // related labels too.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->parentWidget() != pnOperacao && e->parentWidget() != pnMaisFiltros)
            e->clear();
    for (QPlainTextEdit* m : { Memo_Classificacao, Memo_OBS })
        m->clear();
    for (QCheckBox* c : { chkIncideFCP, cbEmiteNF, cbAtivo })
        c->setChecked(false);
    for (QComboBox* c : { cbTipo, cbFinalidade, cbAplicacao, cbTipoTribNFe })
        c->setCurrentIndex(-1);
}

// "A" opens the fields and "D" closes them; any other mode is ignored. The code itself is
// read-only after either, so BtnNovoClick has to open it afterwards.
void TF_CFOP::HabilitaEdit(const QString& modo)
{
    if (!cbTipo || (modo != QLatin1String("A") && modo != QLatin1String("D")))
        return;
    const bool editavel = modo == QLatin1String("A");
    C_Natureza->setReadOnly(true);
    // The list mixes line edits and memos, and read-only is not a QWidget property, so each one is
    // cast to its own class. Read-only text can still be selected and copied.
    for (QWidget* w : m_editaveis) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(!editavel);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->setReadOnly(!editavel);
    }
    // Combo boxes, check boxes and buttons have no read-only flag here and are disabled instead.
    // This enables all three related look-ups at once, the own locality's included, until
    // aplicarRegraCodigo runs again.
    for (QWidget* w :
        { static_cast<QWidget*>(cbTipo), static_cast<QWidget*>(cbFinalidade), static_cast<QWidget*>(cbAplicacao),
            static_cast<QWidget*>(cbTipoTribNFe), static_cast<QWidget*>(chkIncideFCP), static_cast<QWidget*>(cbEmiteNF),
            static_cast<QWidget*>(cbAtivo), static_cast<QWidget*>(BtnConsCFOP[0]),
            static_cast<QWidget*>(BtnConsCFOP[1]), static_cast<QWidget*>(BtnConsCFOP[2]) })
        w->setEnabled(editavel);
    // The links stay usable; they open their panels only while a CFOP is being typed.
    for (QWidget* l : m_links)
        l->setEnabled(true);
}

bool TF_CFOP::painelAberto() const
{
    return pnOperacao->isVisible() || pnMaisFiltros->isVisible();
}

void TF_CFOP::btnConfigClick()
{
    // Works from the purpose shown in the list, which is empty text when none is chosen.
    Configura_Sugeridos_Finalidade(cbFinalidade->currentText());
}

void TF_CFOP::BtnNovoClick()
{
    if (painelAberto() || !direito(ComandoCadastro::Novo))
        return;
    // The message only informs: its answer is not read and the inclusion goes on.
    ExibeMsg(QStringLiteral(u"Atenção!|É altamente recomendado que esta inclusão seja feita ou acompanhada por um "
                            u"técnico."),
        QStringLiteral("Incluir CFOP"), MsgInformacao);
    definirEstado(EstadoCadastro::Editando);
    m_modo = QStringLiteral("NOVO");
    HabilitaEdit(QStringLiteral("A"));
    // Must follow HabilitaEdit, which makes the code read-only in both modes. This is the only
    // command that opens it for typing.
    C_Natureza->setReadOnly(false);
    C_Natureza->setFocus(Qt::OtherFocusReason);
    LimpaCampos();
}

void TF_CFOP::BtnEditarClick()
{
    if (painelAberto() || !direito(ComandoCadastro::Alterar))
        return;
    ExibeMsg(QStringLiteral(u"Será solicitado Acesso Técnico para realizar alteração do CFOP."),
        QStringLiteral("Alterar CFOP"), MsgInformacao);
    // A refusal leaves state, mode and fields as they were, since nothing is changed before this
    // point.
    if (!Pede_Autorizacao_Tecnica(QStringLiteral(u"PERMITIR ALTERAÇÃO DE CFOP")))
        return;
    definirEstado(EstadoCadastro::Editando);
    m_modo = QStringLiteral("EDIT");
    HabilitaEdit(QStringLiteral("A"));
    // HabilitaEdit has just enabled all three related look-ups, so the rule is applied again to
    // lock the code's own locality. Passing false keeps the related CFOPs already stored.
    aplicarRegraCodigo(false);
    // The code gets the focus but stays read-only, so an edit cannot change the key.
    focarNoInicio(QStringLiteral("C_Natureza"));
}

// Validates, saves and only then leaves the editing state. A failed validation or an exception
// returns early with the fields still open, so the user can correct them and save again.
void TF_CFOP::BtnGravarClick()
{
    if (painelAberto())
        return;
    RegistroCFOP r = registroDaTela();
    const bool novo = m_modo == QLatin1String("NOVO");
    std::optional<Aviso> informacao;
    const std::optional<Aviso> falha = Valida_CFOP(r, novo, informacao);
    // The texts and rates are written back from the record before the result is looked at, so the
    // rates take their four-place format even when the save is refused.
    Memo_Classificacao->setPlainText(r.classificacao);
    Memo_OBS->setPlainText(r.observacao);
    C_Aliq_Pis->setText(taxa(r.aliqPis));
    C_Aliq_Cofins->setText(taxa(r.aliqCofins));
    // The information is separate from a failure: it is shown first and does not stop the save by
    // itself.
    if (informacao)
        avisar(*informacao);
    if (falha) {
        avisar(*falha);
        return;
    }
    try {
        Grava_CFOP(r, novo);
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + kTransacaoCancelada, QStringLiteral(u"ERRO AO GRAVAR NAT. OPERAÇÃO"), MsgErro);
        return;
    }
    definirEstado(EstadoCadastro::Navegando);
    HabilitaEdit(QStringLiteral("D"));
}

// Cancelling anything but a new record goes back to browsing and reads the stored CFOP again,
// which undoes what was typed; if it cannot be found, the form stays as it is. A new record has
// nothing stored to return to, so the form is emptied and goes idle.
void TF_CFOP::BtnCancelarClick()
{
    if (painelAberto())
        return;
    if (m_modo != QLatin1String("NOVO")) {
        definirEstado(EstadoCadastro::Navegando);
        if (const auto guardado = Le_CFOP(C_Natureza->text()))
            mostrarCFOP(*guardado);
    } else {
        definirEstado(EstadoCadastro::Ocioso);
        BtnExcluir->setEnabled(true);
        LimpaCampos();
    }
    // Last on purpose: showing the record runs aplicarRegraCodigo, which enables related look-up
    // buttons, and this disables them again.
    HabilitaEdit(QStringLiteral("D"));
}

void TF_CFOP::BtnExcluirClick()
{
    if (painelAberto() || !direito(ComandoCadastro::Excluir))
        return;
    ExibeMsg(QStringLiteral(u"Será solicitado Acesso Técnico para realizar a exclusão do CFOP."),
        QStringLiteral("Excluir CFOP"), MsgInformacao);
    // Three gates come before the deletion: the user's right, the technical authorisation and the
    // question that names the CFOP. Failing one of them leaves the form untouched.
    if (!Pede_Autorizacao_Tecnica(QStringLiteral(u"PERMITIR EXCLUSÃO DE CFOP")))
        return;
    const RegistroCFOP r = registroDaTela();
    // Only an explicit yes goes on; every other answer counts as no.
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o CFOP |") + r.codigo + QStringLiteral("?"),
            QStringLiteral("EXCLUIR CFOP"), MsgPergunta)
        != RespSim)
        return;
    // The form is emptied only after the deletion has succeeded. After an exception the record
    // stays on the screen with its state unchanged.
    try {
        Exclui_CFOP(r);
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + kTransacaoCancelada, QStringLiteral(u"ERRO AO EXCLUIR NAT. OPERAÇÃO"), MsgErro);
        return;
    }
    definirEstado(EstadoCadastro::Ocioso);
    LimpaCampos();
    HabilitaEdit(QStringLiteral("D"));
}

void TF_CFOP::BtnConsultarClick()
{
    if (painelAberto() || !direito(ComandoCadastro::Consultar))
        return;
    const QString campo = QStringLiteral("TabNat_OperConsCODIGO_NATUREZA");
    // The look-up opens with its purpose filter on TODAS, so no purpose is preselected to narrow
    // the list.
    const RespostaConsulta resposta = Abre_Consulta(PedidoConsulta {
        definicao().consulta, { { QStringLiteral("Finalidade"), QStringLiteral("TODAS") } }, { campo } });
    if (resposta.resultado != ResultadoOK)
        return;
    // Emptied only once the look-up is confirmed, so closing it keeps the record on the screen.
    // From here on no value of the previous CFOP can mix with the new one.
    LimpaCampos();
    const QString codigo = Codigo_CFOP_Armazenado(resposta.campos.value(campo).toString());
    if (codigo.isEmpty())
        return;
    HabilitaEdit(QStringLiteral("D"));
    if (const auto guardado = Le_CFOP(codigo))
        mostrarCFOP(*guardado);
    definirEstado(EstadoCadastro::Navegando);
    m_modo = QStringLiteral("CONSULTA");
}

// Opens the panel that edits one of the read-only lists, and only while m_modo is EDIT or NOVO,
// because the link buttons themselves are never disabled. FILTROS has a panel of its own; the
// other types share pnOperacao.
void TF_CFOP::Configurar(const QString& tipo)
{
    if (m_modo != QLatin1String("EDIT") && m_modo != QLatin1String("NOVO"))
        return;
    if (tipo == QLatin1String("FILTROS")) {
        // The filters panel is opened for a given CFOP, so without a code there is nothing to open
        // it with.
        if (C_Natureza->text().trimmed().isEmpty())
            return;
        ExibeMsg(kAlteracaoTecnico, QStringLiteral(u"ALTERAR Naturezas de Operação compatíveis"), MsgInformacao);
        // The callback writes the list into the form only; the table changes when the record is
        // saved. It also fills a blank classification from the name, as leaving the name field
        // does.
        pnMaisFiltros->abrir(C_Natureza->text(), edtMaisFiltros->text(), [this](const QString& lista) {
            edtMaisFiltros->setText(lista);
            if (Memo_Classificacao->toPlainText().trimmed().isEmpty())
                Memo_Classificacao->setPlainText(C_NomeNatureza->text());
        });
        return;
    }
    // Pairs each tipo with the field it edits and the panel's title. A new link button needs a row
    // here, or its click finds no match and ends without effect.
    const struct {
        const char* tipo;
        QLineEdit* campo;
        const char* titulo;
    } links[] = {
        { "CSTV", C_CSTs_ICMS_Compativeis, "CSTs Validação" },
        { "CSOSNV", CSOSN_COMP, "CSOSN Validação" },
        { "CSTS", edtCSTSugestao, "CSTs Sugestão" },
        { "CSOSNS", edtCSOSNSugestao, "CSOSN Sugestão" },
        { "NOPC", edNatOperComp, "Naturezas de Operação Compatíveis" },
        { "NOPP", edNatOperPadrao, "Natureza de Operação Padrão" },
    };
    for (const auto& l : links) {
        if (tipo != QLatin1String(l.tipo))
            continue;
        // NOPC and NOPP share the first notice, and the four CST and CSOSN types take the second.
        const bool natureza = tipo.startsWith(QLatin1String("NOP"));
        // Compatible operations depend on the purpose, so with none chosen the user is sent to
        // that list instead. NOPP has no such condition.
        if (tipo == QLatin1String("NOPC") && cbFinalidade->currentText().isEmpty()) {
            ExibeMsg(QStringLiteral(u"Informe a Finalidade do CFOP antes de prosseguir com as Naturezas da Operação."),
                QStringLiteral("Naturezas Compatíveis"), MsgInformacao);
            cbFinalidade->setFocus(Qt::OtherFocusReason);
            return;
        }
        ExibeMsg(kAlteracaoTecnico,
            natureza ? QStringLiteral(u"ALTERAR Naturezas de Operação compatíveis")
                     : QStringLiteral(u"ALTERAR CAMPO CST do ICMS / CSOSN compatíveis"),
            MsgInformacao);
        // The pointer is copied out so that the callback holds the widget itself. Capturing l
        // would leave a reference to the local table, which is gone once this method returns.
        QLineEdit* campo = l.campo;
        pnOperacao->abrir(tipo, QString::fromUtf8(l.titulo), campo->text(), cbFinalidade->currentText(),
            [campo](const QString& lista) { campo->setText(lista); });
        return;
    }
}

// Decides which keys the form handles itself; true means the key is used up. An open panel takes
// Enter and F12 as confirm and Escape as cancel, ahead of the register's own keys.
bool TF_CFOP::teclasProprias(QKeyEvent* evento)
{
    QFrame* painel = pnOperacao->isVisible() ? static_cast<QFrame*>(pnOperacao)
        : pnMaisFiltros->isVisible()         ? static_cast<QFrame*>(pnMaisFiltros)
                                             : nullptr;
    if (!painel) {
        // Enter in an empty PIS/COFINS CST opens its table.
        const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
        // Only an empty CST opens the table. With a CST typed, Enter goes on to the base class
        // like any other key.
        if (enter && focusWidget() == C_Cst_PisCofins && C_Cst_PisCofins->text().trimmed().isEmpty()
            && estado() == EstadoCadastro::Editando) {
            escolherCstPisCofins();
            return true;
        }
        return TF_CadastroPadrao::teclasProprias(evento);
    }
    const int tecla = evento->key();
    const bool confirmar = tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_F12;
    if (confirmar || tecla == Qt::Key_Escape) {
        if (painel == pnOperacao)
            confirmar ? pnOperacao->Confirmar() : pnOperacao->Cancelar();
        else
            confirmar ? pnMaisFiltros->Confirmar() : pnMaisFiltros->Cancelar();
        return true;
    }
    // The register's function keys do nothing while a panel is open.
    return tecla >= Qt::Key_F1 && tecla <= Qt::Key_F35;
}

} // namespace pellurix
