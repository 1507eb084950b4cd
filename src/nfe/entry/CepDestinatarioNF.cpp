/*
 * Fills the recipient's address on an NF from a postal code, or the postal code from a typed
 * address. A successful look-up changes nothing but the pop-up, and the header takes the address
 * when the user confirms it. The fallback to the local ranges skips the pop-up and writes straight
 * into the header.
 */
#include "nfe/entry/CepDestinatarioNF.h"

#include "config/ConfigNFE_DFX.h"
#include "shared/fiscal/CidadesCnae.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::nfe {

bool Consulta_CEP_NF(NotaEntrada& nota, EnderecoCepNF& popup)
{
    const QString cep = nota.cab.cep;
    bool achou = false;
    // The callback fills locals by reference and achou is read right after the call, so this
    // relies on the callback having run before BuscarCEP returns.
    BuscarCEP(cep, [&](const QList<EnderecoCEP>& enderecos) {
        if (enderecos.isEmpty())
            return;
        const EnderecoCEP& e = enderecos.first();
        popup = { true, e.logradouro, e.bairro, e.municipio, e.uf, e.codigoIBGE, e.cep };
        achou = true;
    });
    if (achou)
        return true;
    Preenche_Cidade_Pelo_CEP(nota, cep);
    if (nota.cab.codigoCidade.trimmed().isEmpty())
        ExibeMsg(QStringLiteral("O Cep: ") + cep
                + QStringLiteral(" não foi encontrado. Verifique as informações digitadas e tente novamente"),
            QStringLiteral("Consulta de CEP"), MsgInformacao);
    return false;
}

void Confirma_Endereco_CEP(NotaEntrada& nota, EnderecoCepNF& popup)
{
    popup.visivel = false;
    CabecalhoNF& c = nota.cab;
    c.endereco = popup.endereco.left(50);
    c.bairro = popup.bairro.left(30);
    c.cidade = popup.cidade.left(40);
    c.estado = popup.estado.left(2);
    c.codigoCidade = popup.codigoCidade.left(7);
    // Copied from the state already cut to two letters, so both UF fields agree.
    c.ufDestinatario = c.estado;
}

void Preenche_Cidade_Pelo_CEP(NotaEntrada& nota, const QString& cep)
{
    const QStringList cidade = Busca_Cidade_Pelo_CEP(cep);
    if (cidade.size() < 3)
        return;
    nota.cab.codigoCidade = cidade.at(0);
    nota.cab.cidade = cidade.at(1);
    nota.cab.estado = cidade.at(2);
}

void Preenche_CEP_Pelo_Endereco(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    QString digitos = c.cep;
    digitos.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    // A CEP holding nothing but the mask's hyphen and blanks counts as empty; one typed digit
    // stops the look-up.
    if (!digitos.isEmpty() || c.endereco.trimmed().isEmpty())
        return;
    BuscarCEPPorLogradouro(c.cidade, QStringLiteral(" "), c.endereco, c.bairro, c.estado, c.cep);
}

} // namespace pellurix::nfe
