/*
 * Checks the fields of a customer record one by one and compares old and new values of a field. A
 * check returns true when the field may stay as it is; otherwise it leaves the name of the field
 * to return to in validacaoCampos().sCampoFoco and returns false. That name is not cleared on
 * success, so it means something only right after a false. Compara stands apart: it decides
 * whether two texts are equal by the rule of the field's type.
 */
#include "shared/documentos/ChecagemCliente.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/datas/Datas.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"
#include "shared/texto/ValidacaoCampos.h"

#include <algorithm>

namespace pellurix {

namespace {
// Shows the message, records the field to return to and returns false, so that a check can refuse
// in a single return statement.
bool recusar(const QString& texto, const QString& titulo, int tipo, const QString& foco)
{
    ExibeMsg(texto, titulo, tipo);
    validacaoCampos().sCampoFoco = foco;
    return false;
}

// Tells a filled document from an empty one: a mask holding only dots, dashes and blanks has no
// digit and counts as empty.
bool temDigito(const QString& texto)
{
    return std::any_of(texto.begin(), texto.end(), ehDigito);
}

const QString kTituloIE = QStringLiteral(u"VALIDANDO INSCRIÇAO ESTADUAL");
} // namespace

bool Valida_CPF_CNPJ_Cliente(const QString& cpfCnpj)
{
    // No digit, or a lone "1", stands for a customer without a document and is accepted here;
    // whether one is required is decided in Valida_CPF_CNPJ_Obrigatorio_Cliente.
    if (!temDigito(cpfCnpj) || aparar(cpfCnpj) == QStringLiteral("1"))
        return true;
    // The lengths include the punctuation: 000.000.000-00 has 14 characters and 00.000.000/0000-00
    // has 18. Eleven bare digits are refused here, before the checker runs.
    if (cpfCnpj.size() != 14 && cpfCnpj.size() != 18)
        return recusar(QStringLiteral("CPF ou CNPJ digitado incorretamente.") + "|" + "CPF deve ter 14 caracteres e"
                + "|" + "CNPJ deve ter 18 caracteres.",
            QStringLiteral(u"VALIDAÇAO CPF/CNPJ"), MsgErro, QStringLiteral("C_CPF_CGC"));
    TChecaCPF_CNPJ& checador = ChecadorCPF_CNPJ_Cliente();
    checador.setTexto(cpfCnpj);
    // The checker is a shared object and would show a message of its own, so it is silenced for
    // this call. The result is kept in a variable so that messages are on again before either
    // return.
    checador.setExibirMensagem(false);
    const bool valido = checador.Valida();
    checador.setExibirMensagem(true);
    if (valido)
        return true;
    return recusar(
        QStringLiteral(u"CPF ou CNPJ digitado incorretamente. Tente digitá-lo novamente ou deixa-lo em branco."),
        QStringLiteral("ERRO CPF / CNPJ"), MsgErro, QStringLiteral("C_CPF_CGC"));
}

bool Valida_CPF_CNPJ_Obrigatorio_Cliente(const QString& cpfCnpj)
{
    // Only the setting "N" makes the document required; another value, or none, accepts a customer
    // without it. The setting is read only when there is no digit.
    if (temDigito(cpfCnpj)
        || Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-AceitarCadCli_Sem_CPF_CNPJ")) != QStringLiteral("N"))
        return true;
    return recusar(QStringLiteral("O CPF / CNPJ do cliente deve ser informado."), QStringLiteral("ERRO CPF / CNPJ"),
        MsgAviso, QStringLiteral("C_CPF_CGC"));
}

bool Valida_IE_Cliente(const QString& cpfCnpj, const QString& inscricao, const QString& uf)
{
    // ISENTO must match exactly, in upper case and without blanks around it; the blank test does
    // ignore them.
    if (aparar(inscricao).isEmpty() || inscricao == QStringLiteral("ISENTO"))
        return true;
    return Valida_Inscricao_Estadual(cpfCnpj, inscricao, uf);
}

bool Valida_Inscricao_Estadual(const QString& cpfCnpj, const QString& inscricao, const QString& uf)
{
    // A person of type "F" needs no state registration, so neither it nor the state is looked at.
    if (Tipo_Pessoa(cpfCnpj) == QStringLiteral("F"))
        return true;
    const QString ie = aparar(inscricao);
    // A registration without a state sends the user to the state field. If both are blank, the
    // next test applies and sends them to the registration.
    if (aparar(uf).isEmpty() && !ie.isEmpty())
        return recusar(QStringLiteral(u"Se inscrição estadual for preenchida, o Estado (UF) tambem deve ser."),
            kTituloIE, MsgErro, QStringLiteral("C_Estado"));
    if (ie.isEmpty())
        return recusar(QStringLiteral(u"Inscriçao Estadual nao pode ser em branco") + "|"
                + "quando o CNPJ estiver preenchido.||Se for Pessoa Jurídica e ISENTO, informe a palavra ISENTO.",
            kTituloIE, MsgErro, QStringLiteral("C_InscEst"));
    return true;
}

bool Valida_Nome_Cliente(const QString& nome)
{
    // A double quote anywhere in the name refuses it. An empty name passes this check.
    if (!nome.contains(QLatin1Char('"')))
        return true;
    return recusar(QStringLiteral("Nome do Cliente nao conter aspas duplas"), QStringLiteral("NOME CLIENTE"), MsgAviso,
        QStringLiteral("C_NomeB"));
}

bool Valida_Data_Aniversario(const QString& data)
{
    // On failure only the field to return to is set here; no message is shown by this function.
    if (ValidaDataMaskEdit(data, QStringLiteral(u"data de aniversário")))
        return true;
    validacaoCampos().sCampoFoco = QStringLiteral("C_DataAniv");
    return false;
}

bool Compara(const QString& valor1, const QString& valor2, const QString& tipo)
{
    if (tipo == QStringLiteral("NR_STRING"))
        return Somente_Numeros_Zeros(valor1, 0) == Somente_Numeros_Zeros(valor2, 0);
    if (tipo == QStringLiteral("STRING"))
        return aparar(valor1) == aparar(valor2);
    if (tipo == QStringLiteral("DATA")) {
        // An empty edit and the blank mask are the same empty date.
        auto data = [](const QString& v) { return aparar(aparar(v).isEmpty() ? QStringLiteral("  /  /    ") : v); };
        return data(valor1) == data(valor2);
    }
    if (tipo == QStringLiteral("FLOAT")) {
        auto numero = [](const QString& v) {
            // A blank counts as "0", so an empty field and a zero are equal. Both sides are then
            // compared as the short text of their number, not as typed.
            const QString t = aparar(v);
            return textoCurto(exigirNumero(t.isEmpty() ? QStringLiteral("0") : t));
        };
        return numero(valor1) == numero(valor2);
    }
    if (tipo == QStringLiteral("NR_INTEIRO"))
        return true;
    // Type names must match exactly. An unknown one shows this message and returns false, which a
    // caller cannot tell from two different values.
    ExibeMsg(QStringLiteral("Erro fatal de programaçao na funcao Compara(),") + "|"
            + "sTipo deve ser = NR_STRING, NR_INTEIRO, STRING, DATA ou FLOAT",
        QStringLiteral("ERRO FATAL"), MsgErro);
    return false;
}

} // namespace pellurix
