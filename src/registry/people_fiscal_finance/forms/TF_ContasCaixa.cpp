/*
 * Runs the editing screen for cash accounts on top of the base register form, adding read-only
 * texts that explain the codes typed. The constructor builds those texts into the base form's
 * layout, then connects the signals and clears the screen. From there, Enter in a group field
 * resolves one name, while consulting or cancelling refreshes them together through mostrarNomes.
 * A change of direction or a click on a mark passes through C_DespesaClick, which brings the marks
 * into line with the direction.
 */
#include "registry/people_fiscal_finance/forms/TF_ContasCaixa.h"

#include "registry/people_fiscal_finance/PlanoContas.h"
#include "shared/consultas/Consultas.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace pellurix {

namespace {

// Ties a code field to its table, its look-up and the prefix of the reply's columns:
// "TabGr_CtaCons" plus "CODIGO" reads "TabGr_CtaConsCODIGO".
struct Grupo {
    const char* controle;
    const char* tabela;
    const char* consulta;
    const char* prefixo;
};

// The order is shared with the name arrays in mostrarNomes and grupoEnter, which pair by index and
// count to 3. A new or moved entry must be matched there.
const Grupo kGrupos[] = {
    { "C_Grupo", "GR_CTA", "TF_Cons_GruposDeContasCaixa", "TabGr_CtaCons" },
    { "C_SubGrupo", "SUBG_CTA", "TF_Cons_SubGruposDeContasCaixa", "TabSubG_CtaCons" },
    { "C_GrupSubGrup", "GR_SG_CT", "TF_Cons_GruposDeSGdeContasCaixa", "TabGr_SG_CTCons" },
};

QLineEdit* somenteLeitura(const char* nome, QWidget* pai)
{
    auto* edit = new QLineEdit(pai);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

TF_ContasCaixa::TF_ContasCaixa(QWidget* pai)
    : TF_CadastroPadrao(Cadastro_ContasCaixa(), pai)
{
    C_NomeGrupoDeContas = somenteLeitura("C_NomeGrupoDeContas", GrupoCampos);
    C_NomeSubGrupoDecontas = somenteLeitura("C_NomeSubGrupoDecontas", GrupoCampos);
    C_NomeGrSubGrContas = somenteLeitura("C_NomeGrSubGrContas", GrupoCampos);
    C_TipoExtenso = somenteLeitura("C_TipoExtenso", GrupoCampos);
    if (auto* campos = qobject_cast<QFormLayout*>(GrupoCampos->layout())) {
        // Each name beside its code; the direction written out beside its letter.
        const std::pair<const char*, QLineEdit*> pares[]
            = { { "C_Grupo", C_NomeGrupoDeContas }, { "C_SubGrupo", C_NomeSubGrupoDecontas },
                  { "C_GrupSubGrup", C_NomeGrSubGrContas }, { "C_Tipo", C_TipoExtenso } };
        // takeRow detaches the row without deleting its widgets, where removeRow would destroy
        // them. The label is fetched first, and reinserting at the same index keeps the order of
        // the fields.
        for (const auto& [nome, vizinho] : pares) {
            QWidget* codigo = controle(QString::fromLatin1(nome));
            int linha = 0;
            QFormLayout::ItemRole papel;
            campos->getWidgetPosition(codigo, &linha, &papel);
            QWidget* rotulo = campos->itemAt(linha, QFormLayout::LabelRole)->widget();
            campos->takeRow(linha);
            auto* par = new QHBoxLayout;
            par->addWidget(codigo);
            par->addWidget(vizinho, 2);
            campos->insertRow(linha, rotulo, par);
        }
        // Kept as stored, never shown.
        QWidget* gerencial = controle(QStringLiteral("C_Gerencial"));
        campos->setRowVisible(gerencial, false);
    }
    for (const Grupo& g : kGrupos)
        controle(QString::fromLatin1(g.controle))->installEventFilter(this);
    // currentIndexChanged also fires when code moves the combo, so this connection has to follow
    // the creation of C_TipoExtenso, which the slot writes to.
    if (auto* tipo = qobject_cast<QComboBox*>(controle(QStringLiteral("C_Tipo"))))
        connect(tipo, &QComboBox::currentIndexChanged, this, &TF_ContasCaixa::C_TipoChange);
    for (const char* nome : { "C_Despesa", "C_Receita" })
        if (auto* caixa = qobject_cast<QCheckBox*>(controle(QString::fromLatin1(nome))))
            connect(caixa, &QCheckBox::clicked, this, &TF_ContasCaixa::C_DespesaClick);
    LimpaCampos();
    HabilitaEdit(QStringLiteral("D"));
}

void TF_ContasCaixa::LimpaCampos()
{
    TF_CadastroPadrao::LimpaCampos();
    // C_TipoExtenso is the last of the four texts to be created, so once it is set the other three
    // exist too.
    if (!C_TipoExtenso)
        return;
    for (const char* nome : { "C_Gerencial", "C_Despesa", "C_Receita" })
        definirTexto(QString::fromLatin1(nome), QStringLiteral("N"));
    definirTexto(QStringLiteral("C_Tipo"), QStringLiteral("E"));
    C_NomeGrupoDeContas->clear();
    C_NomeSubGrupoDecontas->clear();
    C_NomeGrSubGrContas->clear();
    // Written directly because a combo already standing on "E" emits no change, and C_TipoChange
    // would not run.
    C_TipoExtenso->setText(Tipo_Por_Extenso(QStringLiteral("E")));
}

void TF_ContasCaixa::mostrarNomes()
{
    QLineEdit* const nomes[] = { C_NomeGrupoDeContas, C_NomeSubGrupoDecontas, C_NomeGrSubGrContas };
    for (int i = 0; i < 3; ++i)
        nomes[i]->setText(
            Nome_Grupo_Conta(QString::fromLatin1(kGrupos[i].tabela), texto(QString::fromLatin1(kGrupos[i].controle))));
    C_TipoExtenso->setText(Tipo_Por_Extenso(texto(QStringLiteral("C_Tipo"))));
}

// A value from Conta_Do_Sistema is the warning to show, and it stops the command before the base
// form starts editing.
void TF_ContasCaixa::BtnEditarClick()
{
    if (const auto aviso = Conta_Do_Sistema(texto(QStringLiteral("C_Conta")))) {
        avisar(*aviso);
        return;
    }
    TF_CadastroPadrao::BtnEditarClick();
}

void TF_ContasCaixa::BtnExcluirClick()
{
    if (const auto aviso = Conta_Do_Sistema(texto(QStringLiteral("C_Conta")))) {
        avisar(*aviso);
        return;
    }
    TF_CadastroPadrao::BtnExcluirClick();
}

void TF_ContasCaixa::BtnConsultarClick()
{
    TF_CadastroPadrao::BtnConsultarClick();
    mostrarNomes();
}

void TF_ContasCaixa::BtnCancelarClick()
{
    TF_CadastroPadrao::BtnCancelarClick();
    // With no account code left on screen there is nothing to look names up for, so the texts stay
    // as the base call left them.
    if (!texto(QStringLiteral("C_Conta")).trimmed().isEmpty())
        mostrarNomes();
}

void TF_ContasCaixa::C_TipoChange()
{
    const QString tipo = texto(QStringLiteral("C_Tipo"));
    C_DespesaClick();
    C_TipoExtenso->setText(Tipo_Por_Extenso(tipo));
}

// Passes the direction and both current marks to Marcas_Da_Direcao and writes back the pair it
// returns. The check boxes are wired to clicked, which setting a state from code does not emit, so
// the write-back does not call this again.
void TF_ContasCaixa::C_DespesaClick()
{
    const MarcasConta marcas = Marcas_Da_Direcao(texto(QStringLiteral("C_Tipo")),
        { texto(QStringLiteral("C_Despesa")) == QLatin1String("S"),
            texto(QStringLiteral("C_Receita")) == QLatin1String("S") });
    definirTexto(QStringLiteral("C_Despesa"), marcas.despesa ? QStringLiteral("S") : QStringLiteral("N"));
    definirTexto(QStringLiteral("C_Receita"), marcas.receita ? QStringLiteral("S") : QStringLiteral("N"));
}

// An empty name counts as a code not found and opens the look-up; a name found is shown without
// it. A control outside kGrupos does nothing.
void TF_ContasCaixa::grupoEnter(const QString& nomeControle)
{
    for (int i = 0; i < 3; ++i) {
        const Grupo& g = kGrupos[i];
        if (nomeControle != QLatin1String(g.controle))
            continue;
        QLineEdit* const nomes[] = { C_NomeGrupoDeContas, C_NomeSubGrupoDecontas, C_NomeGrSubGrContas };
        const QString nome = Nome_Grupo_Conta(QString::fromLatin1(g.tabela), texto(nomeControle));
        if (!nome.isEmpty()) {
            nomes[i]->setText(nome);
            return;
        }
        const QString prefixo = QString::fromLatin1(g.prefixo);
        const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QString::fromLatin1(g.consulta), {},
            { prefixo + QStringLiteral("CODIGO"), prefixo + QStringLiteral("NOME") } });
        // Leaving the look-up without OK keeps the typed code and the name shown before it.
        if (r.resultado != ResultadoOK)
            return;
        definirTexto(nomeControle, r.campos.value(prefixo + QStringLiteral("CODIGO")).toString());
        nomes[i]->setText(r.campos.value(prefixo + QStringLiteral("NOME")).toString());
    }
}

// Acts only while editing, on the main Return key or the keypad's Enter. The event is not
// consumed: it still goes to the base filter, after the group has been resolved.
bool TF_ContasCaixa::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && estado() == EstadoCadastro::Editando) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            for (const Grupo& g : kGrupos)
                if (alvo == controle(QString::fromLatin1(g.controle)))
                    grupoEnter(QString::fromLatin1(g.controle));
        }
    }
    return TF_CadastroPadrao::eventFilter(alvo, evento);
}

} // namespace pellurix
