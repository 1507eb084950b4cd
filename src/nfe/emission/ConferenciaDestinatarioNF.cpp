/*
 * Checks the recipient of an NF in a fixed order and stops at the first datum that is missing or
 * wrong, showing one box for it. The note is also adjusted on the way: the document, the address
 * number and the carrier may be rewritten in the caller's header. An adjustment made before a
 * refusal stays in the note, so a refused note can come back changed. The last check needs the
 * database, so the field checks run before it.
 */
#include "nfe/emission/ConferenciaDestinatarioNF.h"

#include "shared/data/SqlGenerico.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QRegularExpression>

namespace pellurix::nfe {

namespace {
// The literals carry accented Portuguese text, which is decoded here as UTF-8.
QString t(const char* s)
{
    return QString::fromUtf8(s);
}

// The result is always false, so a check can show its box and leave in one return statement.
bool recusa(const char* texto, const char* titulo, int tipo = MsgErro)
{
    ExibeMsg(t(texto), t(titulo), tipo);
    return false;
}

// The checker of the main form, with its own message off while it serves here.
bool documentoValido(CabecalhoNF& c)
{
    // The checker is shared, so its message setting is saved and put back after Valida; otherwise
    // other users of it would lose their messages.
    TChecaCPF_CNPJ& checador = ChecadorCPF_CNPJ();
    const bool exibia = checador.ExibirMensagem();
    checador.setExibirMensagem(false);
    checador.setTexto(c.cnpjCpf.trimmed());
    // The text is read back before validation, so the field takes the checker's form even when the
    // document is refused.
    c.cnpjCpf = checador.Texto();
    const bool valido = checador.Valida();
    checador.setExibirMensagem(exibia);
    return valido;
}
} // namespace

bool Confere_Destinatario_NF(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    // Only the CPF/CNPJ check is waived for a recipient abroad; the address and the 8-digit CEP
    // are still required. A blank state is not EX, so its document is checked first and the state
    // refused further down.
    if (c.estado.trimmed().toUpper() != QLatin1String("EX")) {
        if (c.cnpjCpf.trimmed().isEmpty())
            return recusa("Por favor, informe o CPF/CNPJ do Destinatário.", "CPF/CNPJ Não Informado", MsgAviso);
        if (!documentoValido(c))
            return recusa(
                "O CPF/CNPJ do Destinatário é inválido.|Por favor, informe novamente.", "CPF/CNPJ Inválido", MsgAviso);
    }
    // Only the success flag matters: "12A" becomes "0", while " 12 " converts and keeps its text
    // as typed.
    bool numero = false;
    c.numero.trimmed().toLongLong(&numero);
    if (!numero)
        c.numero = QStringLiteral("0");
    if (c.endereco.trimmed().isEmpty())
        return recusa("Campo ENDEREÇO DO DESTINATÁRIO é obrigatório", "FALTA DE ENDEREÇO DO DESTINATÁRIO");
    if (c.bairro.trimmed().isEmpty())
        return recusa("Campo BAIRRO DO DESTINATÁRIO é obrigatório", "FALTA DE BAIRRO DO DESTINATÁRIO");
    if (c.cidade.trimmed().isEmpty())
        return recusa("Campo CIDADE DO DESTINATÁRIO é obrigatório.", "FALTA DE CIDADE DO DESTINATÁRIO");
    if (c.estado.trimmed().isEmpty())
        return recusa("Campo ESTADO DO DESTINATÁRIO é obrigatório.", "FALTA DE ESTADO DO DESTINATÁRIO");
    // Digits are counted on a copy, so "01310-100" passes as 01310100 and the note keeps its
    // hyphen.
    QString cep = c.cep;
    cep.remove(QRegularExpression(QStringLiteral("\\D")));
    if (cep.size() != 8)
        return recusa("Campo CEP é obrigatório e tem que possuir 8 dígitos", "FALTA DE CEP OU CEP INCOMPLETO");
    if (c.nomeCliente.trimmed().isEmpty())
        return recusa("O campo cliente deve ser preenchido.", "ERRO CÓD. CLIENTE");
    const QString codigo = c.codigoCliente.trimmed();
    if (codigo.isEmpty())
        return recusa("Codigo de cliente não pode ser em branco.|Tecle F6 para escolher cliente", "ERRO CÓD. CLIENTE");
    // The code is looked up by itself and returned by the query, so a blank answer means no such
    // client.
    if (MostraCampo_Txt(
            QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), codigo, QStringLiteral("CODIGO_CLIENTE"))
            .trimmed()
            .isEmpty())
        return recusa("Codigo de cliente não encontrado.|Tecle F6 para escolher cliente", "ERRO CÓD. CLIENTE");
    // Reached only once every check has passed, so a refused note keeps its blank carrier.
    if (c.transportadora.trimmed().isEmpty())
        c.transportadora = QStringLiteral("1");
    return true;
}

} // namespace pellurix::nfe
