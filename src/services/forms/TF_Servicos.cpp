/*
 * Edits one service record on top of the shared register screen, adding three classification
 * lists, a group name and a rule against reused codes. The lists hold entries of code plus text;
 * registro cuts the code out for saving, and posicionar finds the entry again when a record is
 * shown. Choosing a CNAE rebuilds the item list, so the CNAE has to be set before the item and the
 * municipal code. The insert or edit mode is kept in session state and decides when a typed code
 * is tested for duplicates, while saving looks in the table to choose between insert and update.
 */
#include "services/forms/TF_Servicos.h"

#include "config/AbasNotas.h"
#include "services/CadastrosServicos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace pellurix {

namespace {
const QString kIncluindo = QStringLiteral("INCLUINDO");
const QString kAlterando = QStringLiteral("ALTERANDO");
const QString kTituloCodigo = QStringLiteral("VALIDAÇÃO DE CÓDIGO");
const QString kSelecioneItem = QStringLiteral("Selecione o Código do Serviço abaixo.");
// Each list has its own width for taking the code out of an entry, and a caller of codigoEscolhido
// must pass the one belonging to the list it reads.
constexpr int kLarguraCnae = 9;
constexpr int kLarguraItem = 5;
constexpr int kLarguraNbs = 12;

// estadoDaSessao is asked for its value by type, so the mode has a type of its own instead of a
// bare string.
struct ModoServicos {
    QString modo;
};

// Puts the blank entry at index 0, which is why posicionar is called with 0 for the CNAE and NBS
// lists; the item list has no blank entry and uses -1.
QStringList comEntradaVazia(QStringList lista)
{
    lista.prepend(QString());
    return lista;
}

QStringList entradas(const QComboBox* lista)
{
    QStringList textos;
    for (int i = 0; i < lista->count(); ++i)
        textos << lista->itemText(i);
    return textos;
}

// Selects the entry holding the code; without one the list keeps `semCodigo` (the empty entry or none). A
// stored code the list lacks (an installation without the lists) is shown as it is, so a save keeps it.
enum class Ausente { Nada, Mostrar };
void posicionar(QComboBox* lista, const QString& codigo, int semCodigo, Ausente ausente = Ausente::Mostrar)
{
    // The entries are read from the control each time, because the item list is rebuilt per CNAE
    // and may also hold a code added below.
    int posicao = Posicao_Codigo_Na_Lista(entradas(lista), codigo);
    if (posicao < 0 && ausente == Ausente::Mostrar && !codigo.trimmed().isEmpty()) {
        lista->addItem(codigo.trimmed());
        posicao = lista->count() - 1;
    }
    lista->setCurrentIndex(posicao >= 0 ? posicao : semCodigo);
}

// With nothing selected the result is an empty code, so an unanswered list is saved as blank.
QString codigoEscolhido(const QComboBox* lista, int largura)
{
    return lista->currentIndex() < 0 ? QString() : Codigo_Entrada_Lista(lista->currentText(), largura);
}

// Amounts are shown with two places, as typed.
QString duasCasas(const QString& texto)
{
    // Dots are dropped as thousands separators before reading, so "1.234,5" is read as "1234,5";
    // text that cannot be read as a number is shown as zero.
    const std::optional<Decimal> valor = lerNumero(QString(texto).remove(QLatin1Char('.')));
    return formatarComMascara(valor.value_or(Decimal(0)), QStringLiteral(",##0.00"));
}
} // namespace

TF_Servicos::TF_Servicos(QWidget* pai)
    : TF_CadastroOficina(Cadastro_Servicos(Codigos_Tributos()), pai)
{
    // The shared screen has already built the controls from the definition passed to its
    // constructor, so they are fetched by name here.
    cbCNAE = qobject_cast<QComboBox*>(controle(QStringLiteral("cbCNAE")));
    cbRamoServico = qobject_cast<QComboBox*>(controle(QStringLiteral("cbRamoServico")));
    cbNBS = qobject_cast<QComboBox*>(controle(QStringLiteral("cbNBS")));
    cbCNAE->addItems(comEntradaVazia(Lista_CNAE()));
    cbNBS->addItems(comEntradaVazia(Lista_NBS()));
    // The full list is kept apart because narrowing by CNAE empties the control; LimpaCampos and
    // itensDoCnae refill it from this copy.
    m_itensCompletos = Lista_Servicos_LC116();
    cbRamoServico->addItems(m_itensCompletos);
    // Keeps long descriptions from setting the width of the boxes, and with it the width of the
    // form.
    for (QComboBox* lista : { cbCNAE, cbRamoServico, cbNBS })
        lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* edit = qobject_cast<QLineEdit*>(controle(QStringLiteral("edCodTribMun"))))
        edit->setToolTip(
            QStringLiteral("Código de Tributação do Município\nEscolha o CNAE que o sistema fará uma sugestão."));
    // The tax code of the fiscal printers is kept but not shown.
    if (auto* campos = qobject_cast<QFormLayout*>(GrupoCampos->layout()))
        campos->setRowVisible(controle(QStringLiteral("C_Tributo")), false);
    C_NomeGrupo = new QLineEdit(GrupoCampos);
    C_NomeGrupo->setObjectName(QStringLiteral("C_NomeGrupo"));
    C_NomeGrupo->setReadOnly(true);
    C_NomeGrupo->setFocusPolicy(Qt::NoFocus);
    aoLadoDoCampo(QStringLiteral("C_Grupo"), C_NomeGrupo);
    auto* grupo = qobject_cast<QLineEdit*>(controle(QStringLiteral("C_Grupo")));
    connect(grupo, &QLineEdit::editingFinished, this, &TF_Servicos::mostrarNomeGrupo);
    // The filter lets eventFilter see Enter and Down before the edit does.
    grupo->installEventFilter(this);
    auto* codigo = qobject_cast<QLineEdit*>(controle(QStringLiteral("C_Cod")));
    // Only a service being added is tested: on an edit the code is expected to be stored already.
    connect(codigo, &QLineEdit::editingFinished, this, [this] {
        if (estado() == EstadoCadastro::Editando && modoServicos() == kIncluindo)
            recusarCodigoDuplicado();
    });
    // Only a choice the user makes runs the handlers: moving through the closed list with the keys does not.
    connect(cbCNAE, &QComboBox::activated, this, &TF_Servicos::cbCNAESelect);
    connect(cbRamoServico, &QComboBox::activated, this, &TF_Servicos::cbRamoServicoSelect);
    // Runs last, since it fills the lists and the group name created above.
    LimpaCampos();
}

QString TF_Servicos::modoServicos()
{
    return estadoDaSessao<ModoServicos>().modo;
}

void TF_Servicos::definirModoServicos(const QString& modo)
{
    estadoDaSessao<ModoServicos>().modo = modo;
}

// Starts from the shared screen's fields and overwrites the three classification columns with bare
// codes, so the descriptions in the lists never reach the record.
RegistroCadastro TF_Servicos::registro() const
{
    RegistroCadastro r = TF_CadastroOficina::registro();
    r.insert(QStringLiteral("CNAE"), codigoEscolhido(cbCNAE, kLarguraCnae));
    r.insert(QStringLiteral("ITEM_SERV"), codigoEscolhido(cbRamoServico, kLarguraItem));
    r.insert(QStringLiteral("NBS"), codigoEscolhido(cbNBS, kLarguraNbs));
    r.insert(QStringLiteral("COD_TRIB_MUN"), r.value(QStringLiteral("COD_TRIB_MUN")).trimmed());
    return r;
}

bool TF_Servicos::codigoGuardado(const QString& codigo) const
{
    return Le_Cadastro(definicao(), codigo).has_value();
}

// True means the code was taken and has been replaced on screen, so a caller must stop. A blank
// code is not refused here; on saving it goes on to Valida_Cadastro.
bool TF_Servicos::recusarCodigoDuplicado()
{
    const QString codigo = texto(QStringLiteral("C_Cod")).trimmed();
    if (codigo.isEmpty() || !codigoGuardado(codigo))
        return false;
    const QString nome
        = MostraCampo_Txt(QStringLiteral("SERVICOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("DESCRICAO"));
    ExibeMsg(Mensagem_Codigo_Duplicado(nome), kTituloCodigo, MsgInformacao);
    definirTexto(QStringLiteral("C_Cod"), QString::number(Proximo_Codigo_Servico()));
    focarNoInicio(QStringLiteral("C_Cod"));
    return true;
}

void TF_Servicos::LimpaCampos()
{
    TF_CadastroOficina::LimpaCampos();
    if (!cbRamoServico)
        return; // the shared screen's constructor clears before these lists exist
    // A CNAE chosen earlier may have narrowed the list, so it is refilled before the selection is
    // removed.
    cbRamoServico->clear();
    cbRamoServico->addItems(m_itensCompletos);
    cbRamoServico->setCurrentIndex(-1);
    for (const char* valor : { "C_Valor", "C_AliqISS" })
        definirTexto(QString::fromLatin1(valor), QStringLiteral("0,00"));
    C_NomeGrupo->clear();
}

ItensServicoCnae TF_Servicos::itensDoCnae(const QString& cnae)
{
    const ItensServicoCnae itens = Itens_Servico_CNAE(cnae);
    cbRamoServico->clear();
    cbRamoServico->addItems(itens.encontrado ? itens.itens : m_itensCompletos);
    cbRamoServico->setCurrentIndex(-1);
    // With a single allowed item there is nothing to choose. The municipal code is written here
    // because a selection made in code does not emit activated, so cbRamoServicoSelect will not
    // run. The two lists run in parallel: item 0 goes with tax code 0.
    if (itens.encontrado && itens.itens.size() == 1) {
        cbRamoServico->setCurrentIndex(0);
        definirTexto(QStringLiteral("edCodTribMun"), itens.codigosTributacao.value(0));
    }
    return itens;
}

void TF_Servicos::cbCNAESelect()
{
    const ItensServicoCnae itens = itensDoCnae(codigoEscolhido(cbCNAE, kLarguraCnae));
    // One item is chosen already, with its municipal code.
    if (itens.encontrado && itens.itens.size() == 1)
        return;
    const QString ramo = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("OS-RAMO_SERVICO"), false);
    // The configured default is selected only if the list already has it; adding it would offer an
    // item that the chosen CNAE does not allow.
    posicionar(cbRamoServico, ramo, -1, Ausente::Nada);
    // For an unknown CNAE the message appears even when the default was found, because the full
    // list is then on offer. For a known one it appears only if no item ended up selected.
    if (!itens.encontrado || cbRamoServico->currentIndex() < 0)
        ExibeMsg(kSelecioneItem, QStringLiteral("Atenção!"), MsgInformacao);
    if (cbRamoServico->isEnabled())
        cbRamoServico->setFocus(Qt::OtherFocusReason);
}

void TF_Servicos::cbRamoServicoSelect()
{
    // The municipal code depends on the CNAE and the item together, and the result replaces
    // whatever the field held.
    definirTexto(QStringLiteral("edCodTribMun"),
        Codigo_Tributacao_Servico(codigoEscolhido(cbCNAE, kLarguraCnae), codigoEscolhido(cbRamoServico, kLarguraItem)));
}

void TF_Servicos::mostrarNomeGrupo()
{
    const QString grupo = texto(QStringLiteral("C_Grupo")).trimmed();
    // Only a whole number is looked up; a blank or something like "12a" clears the name without a
    // query.
    bool numero = false;
    grupo.toLongLong(&numero);
    C_NomeGrupo->setText(numero
            ? MostraCampo_Txt(QStringLiteral("GR_SERV"), QStringLiteral("CODIGO"), grupo, QStringLiteral("NOME"))
            : QString());
}

bool TF_Servicos::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter or Down on a group code that names no group opens the group look-up.
    if (objeto == controle(QStringLiteral("C_Grupo")) && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        auto* grupo = qobject_cast<QLineEdit*>(objeto);
        const bool procurar = tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down;
        if (procurar && !grupo->isReadOnly()) {
            // The name is refreshed first because a code just typed has not fired editingFinished
            // yet, and the old name would hide that the new code is unknown.
            mostrarNomeGrupo();
            if (C_NomeGrupo->text().isEmpty()) {
                Consulta_Grupo_Servicos(grupo, C_NomeGrupo);
                // Swallows the key, so the Enter that opened the look-up is not also handled
                // further on.
                return true;
            }
        }
    }
    return TF_CadastroOficina::eventFilter(objeto, evento);
}

void TF_Servicos::mostrarGuardado(const QString& codigo)
{
    const std::optional<RegistroCadastro> guardado = Le_Cadastro(definicao(), codigo);
    if (!guardado)
        return;
    // Shows the raw values first; the two amounts are then written again with two places.
    mostrar(*guardado);
    definirTexto(QStringLiteral("C_Valor"), duasCasas(guardado->value(QStringLiteral("VALOR"))));
    definirTexto(QStringLiteral("C_AliqISS"), duasCasas(guardado->value(QStringLiteral("ALIQ_ISSQN"))));
    const QString cnae = guardado->value(QStringLiteral("CNAE"));
    posicionar(cbCNAE, cnae, 0);
    // Has to come after the CNAE and before the item: it clears the item list and, with a single
    // item, fills the municipal code. The stored item and code are therefore put in afterwards and
    // win over the suggestion.
    itensDoCnae(cnae);
    posicionar(cbRamoServico, guardado->value(QStringLiteral("ITEM_SERV")), -1);
    posicionar(cbNBS, guardado->value(QStringLiteral("NBS")), 0);
    definirTexto(QStringLiteral("edCodTribMun"), guardado->value(QStringLiteral("COD_TRIB_MUN")));
    mostrarNomeGrupo();
}

void TF_Servicos::BtnNovoClick()
{
    TF_CadastroOficina::BtnNovoClick();
    // The shared handler can return without entering edit mode; the session mode and the proposed
    // code are then left as they were.
    if (estado() != EstadoCadastro::Editando)
        return;
    definirModoServicos(kIncluindo);
    // The code is proposed and may be typed over.
    if (auto* codigo = qobject_cast<QLineEdit*>(controle(QStringLiteral("C_Cod"))))
        codigo->setReadOnly(false);
    definirTexto(QStringLiteral("C_Cod"), QString::number(Proximo_Codigo_Servico()));
    definirTexto(QStringLiteral("C_Grupo"), QStringLiteral("1"));
    mostrarNomeGrupo();
    focarNoInicio(QStringLiteral("C_Nome"));
}

void TF_Servicos::BtnEditarClick()
{
    const QString codigo = texto(QStringLiteral("C_Cod"));
    // Tested before the shared handler runs, so a system service does not enter edit mode at all.
    if (Servico_Padrao(codigo)) {
        ExibeMsg(Mensagem_Servico_Padrao(codigo), QStringLiteral("ATENÇÃO"), MsgErro);
        return;
    }
    TF_CadastroOficina::BtnEditarClick();
    if (estado() == EstadoCadastro::Editando)
        definirModoServicos(kAlterando);
}

void TF_Servicos::BtnExcluirClick()
{
    const QString codigo = texto(QStringLiteral("C_Cod"));
    if (Servico_Padrao(codigo)) {
        ExibeMsg(Mensagem_Servico_Padrao(codigo), QStringLiteral("ATENÇÃO"), MsgErro);
        return;
    }
    TF_CadastroOficina::BtnExcluirClick();
}

void TF_Servicos::BtnGravarClick()
{
    if (!podeRegravar())
        return;
    // Repeats the test made on leaving the code field. It is skipped for an edit, where a stored
    // code is the normal case.
    if (modoServicos() == kIncluindo && recusarCodigoDuplicado())
        return;
    RegistroCadastro r = registro();
    // The table decides between insert and update, not the session mode, so Valida_Cadastro and
    // Grava_Cadastro receive the same answer.
    const bool novo = !codigoGuardado(r.value(QStringLiteral("CODIGO")));
    if (const auto aviso = Valida_Cadastro(definicao(), r, novo)) {
        avisar(*aviso);
        return;
    }
    // The typed code is the key: insert or update by whether it is stored, never a drawn one.
    DefinicaoCadastro gravacao = definicao();
    // Changes a local copy, so the definition used by the rest of the screen keeps its own key
    // rule.
    gravacao.regraChave = RegraChave::Digitada;
    // Set on insert only; an update passes on the value that registro returned.
    if (novo)
        r.insert(QStringLiteral("CODIGO_TRIBUTO"), QStringLiteral("01"));
    try {
        Grava_Cadastro(gravacao, r, novo);
    } catch (const AbortoSilencioso&) {
        // Ends the save without a message. As with the error below, the state is not changed, so
        // the screen stays in editing with what was typed.
        return;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), definicao().textos.tituloGravar,
            MsgErro);
        return;
    }
    // Reached only after the record was stored: the screen goes back to browsing and the session
    // mode is emptied.
    definirEstado(EstadoCadastro::Navegando);
    HabilitaEdit(QStringLiteral("D"));
    definirModoServicos(QString());
    ExibeMsg(QStringLiteral("Operação realizada com sucesso!"), QStringLiteral("CADASTRAR SERVIÇO"), MsgInformacao);
}

void TF_Servicos::BtnCancelarClick()
{
    definirModoServicos(kIncluindo);
    // A new service that was never saved leaves nothing to show again.
    if (!codigoGuardado(texto(QStringLiteral("C_Cod"))))
        definirTexto(QStringLiteral("C_Cod"), QString());
    TF_CadastroOficina::BtnCancelarClick();
    // When the shared handler has really left editing, the stored record is read again and
    // replaces what was typed. With a blank code no record is found and nothing is shown.
    if (estado() == EstadoCadastro::Navegando)
        mostrarGuardado(texto(QStringLiteral("C_Cod")));
}

void TF_Servicos::BtnConsultarClick()
{
    TF_CadastroOficina::BtnConsultarClick();
    // The shared look-up knows nothing of the classification lists, so the chosen record is read
    // again and shown in full here.
    if (estado() == EstadoCadastro::Navegando)
        mostrarGuardado(texto(QStringLiteral("C_Cod")));
}

} // namespace pellurix
