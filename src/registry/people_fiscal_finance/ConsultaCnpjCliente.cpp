/*
 * Decides, for the client register, whether a document can be looked up, which provider serves a
 * list entry, how an answer fits the client's columns and which message explains a failure.
 * Nothing here makes a request or shows a box: the functions turn their arguments into values for
 * the caller. Both Campos_Cliente overloads produce the same structure, so the direct and the
 * provider look-ups can fill the client in the same way.
 */
#include "registry/people_fiscal_finance/ConsultaCnpjCliente.h"

#include "registry/people_fiscal_finance/ConsultaCnpj.h"
#include "registry/people_fiscal_finance/ConsultaCnpjProvedor.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {
// Has to stay above the two messages that append it, because the constants of a file are
// initialised in the order they are written.
const QString kSintegra = QStringLiteral("|http://www.sintegra.gov.br");
const QString kForaDoAr = QStringLiteral("Este serviço de consulta de terceiros está temporariamente fora do ar.||"
                                         "Escolha outra opção da lista, ou tente consultar o endereço pelo CEP.||"
                                         "Você também pode obter dados do CNPJ através do site do sintegra:")
    + kSintegra;
const QString kDemorando = QStringLiteral("Este serviço de consulta de terceiros está demorando muito para responder,|"
                                          "provavelmente por instabilidade interna.||Escolha outra opção da lista, ou "
                                          "tente consultar o endereço pelo CEP.||Você também pode obter dados do CNPJ "
                                          "através do site do sintegra:")
    + kSintegra;
const QString kCaptchaIncorreto = QStringLiteral("Captcha Incorreto.||Atualize o Captcha e tente novamente!||Erro:");
const QString kErroServidor = QStringLiteral("ERRO SERVIDOR SEFAZ");
const QString kConsultaCnpj = QStringLiteral("Consulta CNPJ");

QString cep(const QString& texto)
{
    // An empty CEP returns before the mask is applied, so the field stays empty.
    const QString d = Somente_Digitos(texto).left(9);
    return d.isEmpty() ? QString() : Mascara_CEP(d);
}
} // namespace

int Provedor_Da_Fonte(FonteConsultaCnpj fonte)
{
    switch (fonte) {
    case FonteConsultaCnpj::DfxReceita:
        return TDfxConsultaCNPJ::ReceitaWS;
    case FonteConsultaCnpj::DfxCnpjWs:
        return TDfxConsultaCNPJ::CNPJWS;
    // Entry 2 lands here, and so do entries 0 and 4. The result therefore does not tell whether a
    // provider look-up is due at all; the caller must settle that from the entry itself.
    default:
        return TDfxConsultaCNPJ::BrasilAPI;
    }
}

std::optional<MensagemCnpj> Recusa_Documento_Consulta(const QString& documento)
{
    // Punctuation is dropped before counting, so a masked CNPJ passes. Only the length is tested
    // here, not the check digits.
    const QString d = Somente_Digitos(documento);
    if (d.isEmpty())
        return MensagemCnpj { QStringLiteral("Informe um CNPJ válido."), QStringLiteral("Informe um CNPJ."), 2 };
    // Tested before the general length check, which would otherwise answer a CPF with the less
    // helpful "Informe um CNPJ válido."
    if (d.size() == 11)
        return MensagemCnpj { QStringLiteral("Esta consulta está disponível apenas para CNPJ. Você informou um CPF."),
            QStringLiteral("Informe um CNPJ."), 2 };
    if (d.size() != 14)
        return MensagemCnpj { QStringLiteral("Informe um CNPJ válido."), QStringLiteral("Informe um CNPJ válido."), 2 };
    // No value means the document may be looked up.
    return std::nullopt;
}

CamposCnpjCliente Campos_Cliente(const TConsultaCNPJ& c)
{
    // The values are matched to CamposCnpjCliente by position. All its members are QString, so
    // swapping two of them would still compile and put data in the wrong field; a new member must
    // be added at the same place in both overloads. Telephones are reduced to digits before the
    // cut, so punctuation does not use up the 14 characters.
    return { c.razaoSocial.left(50), c.nomeFantasia.left(40), c.logradouro.left(50), c.numero.left(10),
        c.bairro.left(30), c.complemento.left(50), c.municipio.left(40), c.uf.left(2), cep(c.cep),
        c.codigoMunicipio.left(7), Somente_Digitos(c.fone1).left(14), Somente_Digitos(c.fone2).left(14),
        c.email.left(50) };
}

CamposCnpjCliente Campos_Cliente(const TDfxConsultaCNPJ& c)
{
    // The empty braces stand in the position of fone2: a provider answer gives one telephone here.
    return { c.RazaoSocial.left(50), c.Fantasia.left(40), c.Endereco.left(50), c.Numero.left(10), c.Bairro.left(30),
        c.Complemento.left(50), c.Cidade.left(40), c.UF.left(2), cep(c.CEP), c.IBGE_Municipio.left(7),
        Somente_Digitos(c.Telefone).left(14), {}, c.EndEletronico.left(50) };
}

MensagemCnpj Mensagem_Falha_Cnpj(EtapaCnpj etapa, const QString& erro)
{
    const QString maiusculo = erro.toUpper();
    // Compared in upper case, so the time-out is recognised however the error text writes it.
    const bool esgotado = maiusculo.contains(QLatin1String("CONNECTION TIMED OUT"));
    switch (etapa) {
    case EtapaCnpj::Direta:
        // The "404" is sought anywhere in the text and comes before the time-out, so an error
        // holding both is reported as a service out of the air. This stage always returns here and
        // does not reach the captcha test below.
        if (erro.contains(QLatin1String("404")))
            return { kForaDoAr, kConsultaCnpj, 0 };
        if (esgotado)
            return { kDemorando, kConsultaCnpj, 0 };
        return { QStringLiteral("Erro ao consultar CNPJ.|Verifique se foi digitado corretamente.||") + erro,
            QStringLiteral("Erro Consulta CNPJ"), 0 };
    case EtapaCnpj::Provedor:
        if (erro.contains(QLatin1String("404")))
            return { kForaDoAr, kConsultaCnpj, 0 };
        if (esgotado)
            return { kDemorando, kConsultaCnpj, 0 };
        // Any other provider error leaves the switch for the shared endings: first the captcha
        // message, then the general one.
        break;
    case EtapaCnpj::Captcha:
        // The time-out is tested first, so an error that mentions both a time-out and the captcha
        // does not ask the user to retype the captcha.
        if (esgotado)
            return { QStringLiteral("O servidor da SEFAZ está demorando muito para responder,|provavelmente por "
                                    "instabilidade interna.||Tente novamente mais tarde ou lance os dados "
                                    "manualmente.|||Erro:")
                    + erro,
                kErroServidor, 0 };
        break;
    case EtapaCnpj::ImagemCaptcha:
        if (esgotado)
            return { QStringLiteral("O Servidor da Sefaz está demorando muito para responder,|provavelmente por "
                                    "instabilidade interna.||Tente novamente mais tarde ou lance os dados "
                                    "manualmente.|||Erro:")
                    + erro,
                kErroServidor, 0 };
        // A failure to get the image ends here, so its text never leads to the "Captcha Incorreto"
        // message even when it contains that word.
        return { QStringLiteral("Ocorreu um erro ao tentar consultar a imagem CAPTCHA.|Tente novamente mais tarde.||"
                                "Erro:")
                + erro,
            kErroServidor, 0 };
    }
    if (maiusculo.contains(QLatin1String("CAPTCHA")))
        return { kCaptchaIncorreto + erro, QStringLiteral("ERRO CAPTCHA"), 0 };
    // The last resort for the provider and captcha stages; the original error follows the text.
    return { QStringLiteral("Ocorreu um erro ao tentar consultar os dados.|Tente novamente mais tarde ou lance os "
                            "dados manualmente.||Erro:")
            + erro,
        kErroServidor, 0 };
}

} // namespace pellurix
