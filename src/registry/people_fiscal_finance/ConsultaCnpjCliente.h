#pragma once

#include <QString>
#include <optional>

// The client register's CNPJ look-up, without its window: which document may be looked up, what each
// answer puts in the client's fields and what the user is told when a look-up fails.
namespace pellurix {

class TConsultaCNPJ;
class TDfxConsultaCNPJ;

// A box to show: text, title, kind (TipoMsg).
struct MensagemCnpj {
    QString texto;
    QString titulo;
    int tipo = 0;
};

// The entries of the provider list; entry 0 rests and looks nothing up.
enum class FonteConsultaCnpj { Nenhuma = 0, DfxReceita = 1, DfxBrasilApi = 2, DfxCnpjWs = 3, DiretaBrasilApi = 4 };
// The Dfx provider of entries 1 to 3 (TDfxConsultaCNPJ::Provedores).
int Provedor_Da_Fonte(FonteConsultaCnpj fonte);

// The document typed must be a CNPJ of 14 digits: the refusal otherwise.
std::optional<MensagemCnpj> Recusa_Documento_Consulta(const QString& documento);

// The client's fields a look-up fills, each cut to its column.
struct CamposCnpjCliente {
    QString nome, nomeFantasia, endereco, numero, bairro, complemento, cidade, uf, cep, codigoCidade, fone1, fone2,
        email1;
};
CamposCnpjCliente Campos_Cliente(const TConsultaCNPJ& consulta);
CamposCnpjCliente Campos_Cliente(const TDfxConsultaCNPJ& consulta);

// What a failed look-up tells: the direct look-up, the provider look-up, the captcha retry and the captcha
// image, each by the words of the error (a service down, a time-out, a captcha refused, anything else).
enum class EtapaCnpj { Direta, Provedor, Captcha, ImagemCaptcha };
MensagemCnpj Mensagem_Falha_Cnpj(EtapaCnpj etapa, const QString& erro);

} // namespace pellurix
