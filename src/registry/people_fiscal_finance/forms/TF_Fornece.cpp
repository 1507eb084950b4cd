/*
 * Runs the supplier and carrier screens, which share a CPF/CNPJ field that can fill the record
 * from a web service. Leaving that field formats the text, calls the screen's documentoAceito and,
 * for a new record with 14 digits, queries the service and spreads the answer over the controls.
 * Each screen supplies its own state registration check and mapping of the answer through virtual
 * methods, and the supplier adds a duplicate test. m_consultado records a successful look-up, so
 * leaving the field again does not repeat it until the text is edited.
 */
#include "registry/people_fiscal_finance/forms/TF_Fornece.h"

#include "registry/people_fiscal_finance/Fornecedores.h"
#include "registry/people_fiscal_finance/forms/PainelConsultaCnpj.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/documentos/ChecagemCliente.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QGuiApplication>
#include <QLineEdit>

namespace pellurix {

namespace {
const QString kTituloErro = QStringLiteral("Erro Consulta CNPJ");
}

TF_CadastroComCnpj::TF_CadastroComCnpj(
    DefinicaoCadastro definicao, QString controleCnpj, int topoPainel, int esquerdaPainel, QWidget* pai)
    : TF_CadastroPadrao(std::move(definicao), pai)
    , pnConsultaCNPJ(new PainelConsultaCnpj(this))
    , m_controleCnpj(std::move(controleCnpj))
    , m_topoPainel(topoPainel)
    , m_esquerdaPainel(esquerdaPainel)
{
    QLineEdit* edit = editDocumento();
    // textEdited fires for typing but not for setText, so formatting the document in C_CGCExit
    // leaves m_consultado as it is, while a keystroke allows a new look-up.
    connect(edit, &QLineEdit::textEdited, this, [this] { m_consultado = false; });
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        if (estado() == EstadoCadastro::Editando)
            C_CGCExit();
    });
}

QLineEdit* TF_CadastroComCnpj::editDocumento() const
{
    return qobject_cast<QLineEdit*>(controle(m_controleCnpj));
}

void TF_CadastroComCnpj::BtnNovoClick()
{
    TF_CadastroPadrao::BtnNovoClick();
    m_consultado = false;
    if (estado() == EstadoCadastro::Editando)
        focarNoInicio(m_controleCnpj);
}

void TF_CadastroComCnpj::C_CGCExit()
{
    QLineEdit* edit = editDocumento();
    if (!edit->text().trimmed().isEmpty()) {
        const QSignalBlocker bloqueio(edit);
        edit->setText(Formata_CPF_CNPJ(edit->text()));
    }
    if (!documentoAceito())
        return;
    // Fourteen digits mean a CNPJ; a CPF has eleven and skips the service. An existing record is
    // not looked up either, so its stored fields are not overwritten.
    if (Somente_Digitos(edit->text()).size() == 14 && inserindo() && !m_consultado)
        Consulta_CNPJ_Web();
}

void TF_CadastroComCnpj::Consulta_CNPJ_Web()
{
    // Declared outside the try because the handler reads its url, semConexao and response after a
    // failure.
    TConsultaCNPJ consulta;
    bool lido = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    pnConsultaCNPJ->mostrarAguarde(m_topoPainel, m_esquerdaPainel);
    try {
        lido = consulta.ConsultaCNPJ(editDocumento()->text(), QStringLiteral("BRASILAPI"));
    } catch (const std::exception& erro) {
        // Cursor and panel are undone here and again on the normal path, each time before a
        // message box can open under them.
        QGuiApplication::restoreOverrideCursor();
        pnConsultaCNPJ->fechar();
        // The routine, the service's address and the network's own words are for support: they go to the log.
        Grava_Log_Diversos(QStringLiteral("|CONSULTA CNPJ|"), consulta.url + QStringLiteral(" ") + textoDoErro(erro));
        // Without a connection the typing is not at fault: the user is told what failed. A refusal shows the
        // service's answer.
        ExibeMsg(consulta.semConexao
                ? QStringLiteral(
                    "Não foi possível consultar o CNPJ: sem conexão com o serviço de consulta.|Verifique a "
                    "conexão com a internet, ou informe os dados manualmente.")
                : QStringLiteral("Erro ao consultar CNPJ.|Verifique se foi digitado corretamente.||")
                    + (consulta.response.isEmpty() ? textoDoErro(erro) : consulta.response),
            kTituloErro, MsgAviso);
        return;
    }
    QGuiApplication::restoreOverrideCursor();
    pnConsultaCNPJ->fechar();
    if (!lido) {
        ExibeMsg(QStringLiteral("Não foi possível realizar a consulta por CNPJ.||Retorno:|") + consulta.response,
            kTituloErro, MsgAviso);
        return;
    }
    // Set only after a successful answer: a failure leaves it false, and leaving the field again
    // retries.
    m_consultado = true;
    const RegistroCadastro campos = camposDaConsulta(consulta);
    for (auto it = campos.constBegin(); it != campos.constEnd(); ++it)
        definirTexto(it.key(), it.value());
}

// Three gates in order: the general register rules, the state registration, then the base save.
// The second may rewrite a field, as the carrier's does, so r serves the first check only.
void TF_CadastroComCnpj::BtnGravarClick()
{
    const RegistroCadastro r = registro();
    if (const auto aviso = Valida_Cadastro(definicao(), r, inserindo())) {
        avisar(*aviso);
        return;
    }
    if (!validarInscricao())
        return;
    TF_CadastroPadrao::BtnGravarClick();
}

TF_Fornece::TF_Fornece(QWidget* pai)
    : TF_CadastroComCnpj(Cadastro_Fornece(), QStringLiteral("C_CGC_CPF"), 135, -1, pai)
{
    if (auto* codigo = qobject_cast<QLineEdit*>(controle(QStringLiteral("C_CodigoCidade"))))
        connect(codigo, &QLineEdit::editingFinished, this, &TF_Fornece::C_CodigoCidadeExit);
    // Needed in this constructor because a virtual call made during base construction cannot reach
    // the override below, which locks C_Cidade.
    HabilitaEdit(QStringLiteral("D"));
}

void TF_Fornece::HabilitaEdit(const QString& modo)
{
    // The base call comes first, or it could open C_Cidade again after the lock below.
    TF_CadastroPadrao::HabilitaEdit(modo);
    // The city comes from its IBGE code, never typed.
    if (auto* cidade = qobject_cast<QLineEdit*>(controle(QStringLiteral("C_Cidade"))))
        cidade->setReadOnly(true);
}

void TF_Fornece::C_CodigoCidadeExit()
{
    if (estado() == EstadoCadastro::Editando)
        definirTexto(QStringLiteral("C_Cidade"), Nome_Municipio_IBGE(texto(QStringLiteral("C_CodigoCidade"))));
}

bool TF_Fornece::documentoAceito()
{
    const QString documento = editDocumento()->text();
    // The first condition that holds accepts the document: duplicates allowed by the setting, no
    // digits typed, or a record that already has a code. The duplicate query is made when none of
    // these does.
    if (Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-Doc_double_for")) == QLatin1String("S")
        || Somente_Digitos(documento).isEmpty() || !texto(QStringLiteral("C_Cod")).trimmed().isEmpty()
        || !CPF_CNPJ_Fornecedor_Duplicado(documento, {}))
        return true;
    ExibeMsg(
        QStringLiteral("CPF/CNPJ já cadastrado. Não pode ser duplicado. Para cancelar este cadastro, delete (limpe) "
                       "completamente o CPF/CNPJ digitado e clique no botão Cancelar"),
        QStringLiteral("CPF CLIENTE"), MsgErro);
    editDocumento()->clear();
    editDocumento()->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TF_Fornece::validarInscricao()
{
    const QString ie = texto(QStringLiteral("C_Inc_Est"));
    // A blank registration passes here without a check, unlike the carrier's version, which hands
    // the blank on to Valida_Inscricao_Estadual.
    if (ie.trimmed().isEmpty()
        || Valida_Inscricao_Estadual(texto(QStringLiteral("C_CGC_CPF")), ie, texto(QStringLiteral("C_UF"))))
        return true;
    focarNoInicio(QStringLiteral("C_Inc_Est"));
    return false;
}

RegistroCadastro TF_Fornece::camposDaConsulta(const TConsultaCNPJ& consulta) const
{
    return Campos_CNPJ_Fornece(consulta);
}

TF_Transportadora::TF_Transportadora(QWidget* pai)
    : TF_CadastroComCnpj(Cadastro_Transportadora(), QStringLiteral("C_CGC"), 37, 36, pai)
{
}

// Changes the field as well as checking it: spaces are trimmed, and a document without 14 digits
// blanks the registration. With an 11-digit CPF and "123" typed, the control is already empty when
// Valida_Inscricao_Estadual runs, and stays so for the save.
bool TF_Transportadora::validarInscricao()
{
    definirTexto(QStringLiteral("C_Insc_Est"), texto(QStringLiteral("C_Insc_Est")).trimmed());
    // A person has no state registration.
    if (Somente_Digitos(texto(QStringLiteral("C_CGC"))).size() != 14)
        definirTexto(QStringLiteral("C_Insc_Est"), QString());
    if (Valida_Inscricao_Estadual(
            texto(QStringLiteral("C_CGC")), texto(QStringLiteral("C_Insc_Est")), texto(QStringLiteral("C_Estado"))))
        return true;
    focarNoInicio(QStringLiteral("C_Insc_Est"));
    return false;
}

RegistroCadastro TF_Transportadora::camposDaConsulta(const TConsultaCNPJ& consulta) const
{
    return Campos_CNPJ_Transportadora(consulta);
}

} // namespace pellurix
