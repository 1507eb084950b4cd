/*
 * Keeps the ICMS rates per state, describing its table to the base register form and adding the
 * reading, saving and deleting of a record. m_codigo carries the current record's number, with 0
 * meaning none or not yet saved, and registroDaTela joins it with the screen's text and branch.
 * Novo, Editar and Consultar set up the record and state that Gravar and Excluir then work on. The
 * contributor tax code has its own check on the Enter key, which opens a look-up.
 */
#include "registry/people_fiscal_finance/forms/TF_AliqICM.h"

#include "registry/people_fiscal_finance/TributosAliquotas.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Erros.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace pellurix {

namespace {
const QString kUF = QStringLiteral("C_Cod");
const QString kContrib = QStringLiteral("C_Aliq_contrib");
const QString kNaoContrib = QStringLiteral("C_Aliq_nao_contrib");
const QString kTributo = QStringLiteral("C_TributoContrib");
const QString kFcp = QStringLiteral("C_Aliq_FCP");
// The leading bar is part of the text: it is appended directly to the error message in the message
// boxes.
const QString kTransacaoCancelada = QStringLiteral(u"|A Transação será cancelada");

// Describes the table, key, fields, rights prefix and look-up to the base class, which the
// constructor hands it to. The field names are the constants above, so the later calls to texto
// and controle refer to these same entries.
DefinicaoCadastro definicaoAliquotasAliqICM()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_AliqICM");
    d.formulario = QStringLiteral("F_AliqICM");
    d.titulo = QStringLiteral(u"Alíquota de ICMS (F_AliqICM)");
    d.grupo = QStringLiteral("Estados");
    d.tabela = QStringLiteral("ALIQ_ICMS");
    d.colunaChave = QStringLiteral("CODIGO");
    d.chave = { QStringLiteral("CODIGO"), QStringLiteral("C_Registro"), QStringLiteral("Registro"), TipoCampo::Inteiro,
        9, {} };
    d.chaveOculta = true;
    d.campos = {
        { QStringLiteral("UF"), kUF, QStringLiteral("UF (Estado)"), TipoCampo::Maiusculo, 2, {} },
        { QStringLiteral("ALIQUOTA_CONTRIB"), kContrib, QStringLiteral(u"Alíquota para contribuinte (%)"),
            TipoCampo::Decimal, 13, {} },
        { QStringLiteral("ALIQUOTA_NAO_CONTRIB"), kNaoContrib, QStringLiteral(u"Alíquota para não contribuinte(%)"),
            TipoCampo::Decimal, 13, {} },
        { QStringLiteral("CODIGO_TRIBUTO_CONTRIB"), kTributo, QStringLiteral(u"Código de tributo para contribuinte"),
            TipoCampo::Maiusculo, 2, {} },
        { QStringLiteral("ALIQUOTA_FCP"), kFcp, QStringLiteral(u"Alíquota Fundo de Comb. a Pobreza"),
            TipoCampo::Decimal, 13, {} },
    };
    d.colunaNome = QStringLiteral("UF");
    d.prefixoDireitos = QStringLiteral("ICM");
    d.consulta = QStringLiteral("TF_Cons_AliqICMS");
    d.prefixoConsulta = QStringLiteral("TabAliq_ICMSCons");
    return d;
}
} // namespace

// The base constructor must run first, since the lines below already use GrupoCampos and the
// controls made from the definition.
TF_AliqICM::TF_AliqICM(QWidget* pai)
    : TF_CadastroPorFilial(definicaoAliquotasAliqICM(), pai)
{
    auto* aviso = new QLabel(QStringLiteral(u"Atenção: Esses tributos e parâmetros só surtirão efeito sobre a NF ou NF "
                                            u"eletrônica\nNÃO surtirão efeito algum sobre o ECF (emissor de cupom "
                                            u"fiscal)"),
        GrupoCampos);
    aviso->setObjectName(QStringLiteral("Label_Aviso"));
    aviso->setStyleSheet(QStringLiteral("color: maroon"));
    // The notice becomes the last row of the form, and is added only if the group really uses a
    // form layout.
    if (auto* campos = qobject_cast<QFormLayout*>(GrupoCampos->layout()))
        campos->addRow(aviso);
    controle(kTributo)->installEventFilter(this);
    // A rate takes a decimal comma only: a point would be read as a thousands separator.
    for (const QString& taxa : { kContrib, kNaoContrib, kFcp })
        if (auto* e = qobject_cast<TEditRegras*>(controle(taxa)))
            e->restringirA(QStringLiteral("0123456789,"));
    // Gives the rates their "0,00" before the window is first used.
    LimpaCampos();
}

// Collects the screen into a record, trimming the texts. The number comes from m_codigo, not from
// the C_Registro field, which only displays it.
RegistroAliquotaICMS TF_AliqICM::registroDaTela() const
{
    return RegistroAliquotaICMS { m_codigo, texto(kUF).trimmed(), texto(kContrib).trimmed(),
        texto(kNaoContrib).trimmed(), texto(kTributo).trimmed(), texto(kFcp).trimmed(), filial() };
}

// The reverse of registroDaTela; it also sets m_codigo, so a later save or deletion addresses the
// record shown.
void TF_AliqICM::mostrarRegistro(const RegistroAliquotaICMS& r)
{
    m_codigo = r.codigo;
    definirTexto(QStringLiteral("C_Registro"), QString::number(r.codigo));
    definirTexto(kUF, r.uf);
    definirTexto(kContrib, r.aliquotaContrib);
    definirTexto(kNaoContrib, r.aliquotaNaoContrib);
    definirTexto(kTributo, r.tributoContrib);
    definirTexto(kFcp, r.aliquotaFcp);
    mostrarFilial(r.filial);
}

// The base clears the fields first, then the three rates are set to "0,00" rather than left blank.
// m_codigo is not touched, so callers reset it themselves.
void TF_AliqICM::LimpaCampos()
{
    TF_CadastroPorFilial::LimpaCampos();
    for (const QString& taxa : { kContrib, kNaoContrib, kFcp })
        definirTexto(taxa, QStringLiteral("0,00"));
}

void TF_AliqICM::BtnNovoClick()
{
    TF_CadastroPorFilial::BtnNovoClick();
    // The base may not have entered editing; the current record number is then kept.
    if (estado() != EstadoCadastro::Editando)
        return;
    // Zero makes the next save send a record without a number.
    m_codigo = 0;
    focarNoInicio(kUF);
}

void TF_AliqICM::BtnEditarClick()
{
    // Without a stored record there is nothing to edit.
    if (m_codigo <= 0)
        return;
    TF_CadastroPadrao::BtnEditarClick();
    if (estado() != EstadoCadastro::Editando)
        return;
    if (auto* uf = qobject_cast<QLineEdit*>(controle(kUF)))
        uf->setReadOnly(true);
    focarNoInicio(kUF);
}

// Validates, saves, and only then leaves editing. After a refused value or a failed save the form
// stays in its current state with the typed values, ready for another try.
void TF_AliqICM::BtnGravarClick()
{
    RegistroAliquotaICMS r = registroDaTela();
    if (const auto aviso = Valida_AliquotaICMS(r)) {
        avisar(*aviso);
        return;
    }
    try {
        Grava_AliquotaICMS(r);
    } catch (const std::exception& erro) {
        // The record number stays what it was.
        ExibeMsg(textoDoErro(erro) + kTransacaoCancelada, QStringLiteral(u"ERRO GRAVAR ALÍQUOTA DE ICMS"), MsgErro);
        return;
    }
    // The number is taken back from r, which Grava_AliquotaICMS received, so a new record becomes
    // the current one and a second save addresses it.
    m_codigo = r.codigo;
    definirTexto(QStringLiteral("C_Registro"), QString::number(m_codigo));
    definirEstado(EstadoCadastro::Navegando);
    HabilitaEdit(QStringLiteral("D"));
}

// Discards the screen and the current record alike; an edited record is not reloaded and must be
// looked up again.
void TF_AliqICM::BtnCancelarClick()
{
    LimpaCampos();
    m_codigo = 0;
    definirEstado(EstadoCadastro::Ocioso);
    HabilitaEdit(QStringLiteral("D"));
}

// Checks in turn for a default rate, the right to delete and a stored record, then asks. The
// default check comes first, so its message appears even for a user without the right.
void TF_AliqICM::BtnExcluirClick()
{
    const RegistroAliquotaICMS r = registroDaTela();
    if (AliquotaICMS_Padrao(r.uf)) {
        ExibeMsg(QStringLiteral(u"A aliquota \"GO\" é default (padrão) do sistema e não pode ser excluida"),
            QStringLiteral(u"ATENÇÃO"), MsgErro);
        return;
    }
    if (!direito(ComandoCadastro::Excluir) || r.codigo <= 0)
        return;
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir a aliquota de icms |") + r.uf + QStringLiteral("?"),
            QStringLiteral(u"EXCLUIR ALÍQUOTA DE ICMS"), MsgPergunta)
        != RespSim)
        return;
    // The screen is cleared only after the deletion succeeds; on an error the record stays on
    // display.
    try {
        Exclui_AliquotaICMS(r);
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + kTransacaoCancelada, QStringLiteral(u"ERRO EXCLUIR ALÍQUOTA DE ICMS"), MsgErro);
        return;
    }
    LimpaCampos();
    m_codigo = 0;
    HabilitaEdit(QStringLiteral("D"));
    definirEstado(EstadoCadastro::Ocioso);
}

void TF_AliqICM::BtnConsultarClick()
{
    // Closing the look-up without a choice leaves the screen and the current record as they were.
    const auto linha = escolherNaConsulta();
    if (!linha)
        return;
    // toInt gives 0 for a key that is not a number, and nothing is read then. The branch from the
    // chosen row goes with the number into the read.
    m_codigo = linha->chave.toInt();
    if (m_codigo > 0) {
        if (const auto guardado = Le_AliquotaICMS(m_codigo, linha->filial))
            mostrarRegistro(*guardado);
    }
    HabilitaEdit(QStringLiteral("D"));
    definirEstado(EstadoCadastro::Navegando);
}

// Accepts a tax code that exists and otherwise opens the tax look-up. Leaving that look-up without
// OK keeps the typed text, which Gravar still validates.
void TF_AliqICM::C_TributoContribEnter()
{
    if (Tributo_Existe(texto(kTributo).trimmed()))
        return;
    const QString campo = QStringLiteral("TabTributosConsCODIGO");
    const RespostaConsulta resposta
        = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Tributos"), {}, { campo } });
    if (resposta.resultado == ResultadoOK)
        definirTexto(kTributo, resposta.campos.value(campo).toString().trimmed());
}

bool TF_AliqICM::eventFilter(QObject* alvo, QEvent* evento)
{
    // Reacts only while editing, to both the main Enter key and the keypad's.
    if (alvo == controle(kTributo) && evento->type() == QEvent::KeyPress && estado() == EstadoCadastro::Editando) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            C_TributoContribEnter();
    }
    // The key is passed on even after the look-up, so the base's own handling of Enter still takes
    // place.
    return TF_CadastroPorFilial::eventFilter(alvo, evento);
}

} // namespace pellurix
