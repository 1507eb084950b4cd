/*
 * Checks a filled service-invoice record and gathers a line of text for each rule it breaks.
 * Valida_NFSe goes through the rules from top to bottom without stopping at the first failure, so
 * the user sees the problems together; the final date rule alone waits until nothing else has
 * failed. Small helpers settle what counts as blank, the shape of the service item and whether the
 * taker is a company. An empty message text means approval, and the returned bool says just that.
 */
#include "nfse/NFSe.h"
#include "nfse/TextosNFSe.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/numeros/Numeros.h"

namespace pellurix::nfse {

namespace {

bool vazio(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

// Withholdings need a company taker: 14 digits that are not all zeros.
bool tomadorPessoaJuridica(const RegistroNFSe& r)
{
    const QString digitos = somenteDigitosNFSe(r.tomadorCpfCnpj);
    return digitos.size() == 14 && digitos != QLatin1String("00000000000000");
}

bool itemListaValido(const QString& item)
{
    // The size is tested before at(2), so a shorter text does not reach the index. "07.02" passes;
    // "7.02" has four characters and fails.
    return !vazio(item) && item.size() == 5 && item.at(2) == QLatin1Char('.');
}

} // namespace

void NFSe::Adiciona_Linha(QString& texto, const QString& linha)
{
    // The break goes in front of a line and not after it, so the text does not end with an empty
    // line.
    if (!texto.trimmed().isEmpty())
        texto += QStringLiteral("\r\n");
    texto += linha;
}

bool NFSe::Valida_NFSe(const RegistroNFSe& r, QString& mensagens)
{
    // What the caller had in mensagens is dropped, because an empty text at the end is what counts
    // as valid.
    mensagens.clear();
    const auto falha = [&](bool condicao, const char* linha) {
        if (condicao)
            Adiciona_Linha(mensagens, QString::fromUtf8(linha));
    };
    const QString cpfCnpj = somenteDigitosNFSe(r.tomadorCpfCnpj);
    const QString telefone = somenteDigitosNFSe(r.tomadorTelefone);
    const Decimal reducoes = r.descontoIncondicionado + r.deducoes + r.descontoCondicionado;

    falha(vazio(r.prestadorInscricaoMunicipal),
        "- Informe a Inscrição Municipal do Prestador (Configurações do Sistema).");
    falha(vazio(r.tomadorRazaoSocial), "- Informe o Nome/Razão Social do Tomador.");
    // A blank document is left to the next rule, so it gives one message and not two. Eleven or
    // fourteen zeros have an accepted size and pass here; tomadorPessoaJuridica still refuses them
    // when something is withheld.
    falha(!vazio(r.tomadorCpfCnpj) && cpfCnpj.size() != 11 && cpfCnpj.size() != 14, "- Informe um CPF/CNPJ válido.");
    falha(vazio(r.tomadorCpfCnpj), "- Informe o CPF/CNPJ do Tomador. Caso Tomador Não Informado, informe zeros.");
    falha(vazio(r.tomadorEndereco),
        "- Informe o Endereço do Tomador. Caso Tomador Não Informado, informe \"Endereço Não Informado\".");
    falha(vazio(r.tomadorCodigoMunicipio),
        "- Informe o Cód. Cidade do Tomador. Caso Tomador Não Informado, informe o mesmo Cód. Cidade do Prestador.");
    falha(
        vazio(r.tomadorUf), "- Informe a UF do Tomador. Caso Tomador Não Informado, informe a mesma UF do Prestador.");
    falha(Nome_Estado_UF(r.tomadorUf.trimmed()).isEmpty(), "- A UF Informada é Inválida.");
    falha(vazio(r.tomadorBairro),
        "- Informe o Bairro do Tomador. Caso Tomador Não Informado, informe \"Não Informado\".");
    falha(vazio(r.tomadorNumero), "- Informe o Número do Tomador. Caso Tomador Não Informado, informe \"S/N\".");
    falha(vazio(r.tomadorCep),
        "- Informe o CEP do Tomador. Caso Tomador Não Informado, informe o mesmo CEP do Prestador.");
    falha(!telefone.isEmpty() && telefone.size() != 10 && telefone.size() != 11,
        "- Informe o telefone completo (com DDD) ou então deixe em branco.");
    falha(vazio(r.descricao), "- Informe a descrição dos serviços.");
    // The reductions must stay below the service value: 100.00 with 99.99 passes, 100.00 with
    // 100.00 does not. A service value of zero or less is left to the next rule.
    falha(r.valorServicos > Decimal() && !(r.valorServicos > reducoes),
        "- Valor dos Descontos + Valor das Deduções não pode ser maior ou igual ao Valor dos Serviços.");
    falha(!(r.valorServicos > Decimal()), "- Informe o valor dos serviços.");
    falha(r.valorLiquido.isZero(), "- Valor Líquido da NFS-e não pode ser zero (0).");
    falha(r.valorLiquido.negativo(),
        "- Valor Líquido da NFS-e não pode ser negativo. Verifique os descontos e retenções informados.");
    falha(vazio(r.prestadorCodigoMunicipio), "- Informe o município do Prestador (Configuração da Empresa).");
    falha(vazio(r.cnae) || somenteDigitosNFSe(r.cnae).size() != 7, "- Informe um CNAE válido.");
    falha(!itemListaValido(r.itemListaServico), "- Informe um Cod Serviço válido. (XX.YY)");
    falha(vazio(r.codigoTributacaoMunicipio), "- Informe o Código Tributário Municipal.");
    // One amount above zero is enough to demand a company as taker.
    const bool retencoesFederais = r.retencaoPis > Decimal() || r.retencaoCofins > Decimal()
        || r.retencaoInss > Decimal() || r.retencaoIrrf > Decimal() || r.outrasRetencoes > Decimal()
        || r.retencaoCsll > Decimal();
    falha(retencoesFederais && !tomadorPessoaJuridica(r),
        "- Informe um Tomador Pessoa Jurídica para poder informar qualquer valor de Retenção.");
    falha(r.issRetido && !tomadorPessoaJuridica(r),
        "- Informe um Tomador Pessoa Jurídica para que o ISSQN seja Retido na Fonte.");
    falha(r.issRetido && vazio(r.tomadorCodigoMunicipio),
        "- Informe o Município do Tomador para que o ISSQN seja Retido na Fonte.");
    falha(r.issRetido && somenteDigitosNFSe(r.tomadorCep).isEmpty(),
        "- Informe o CEP do Tomador para que o ISSQN seja Retido na Fonte.");
    const QString responsavel = r.responsavelRetencao.trimmed();
    falha(r.issRetido && (responsavel.isEmpty() || responsavel == QLatin1String("S")),
        "- Informe o Responsável pela Retenção do ISSQN.");
    // Plan and note compared at cents: sub-cent leftovers of the grid do not count.
    const Decimal totalPlanos = r.totalPlanos();
    const Decimal liquido = Arredonda_Duas_Casas(r.valorLiquido);
    const Decimal planos = Arredonda_Duas_Casas(totalPlanos);
    // Both comparisons need a plan total other than zero; with a zero total the request for a
    // payment plan further down is the one message given.
    falha(!totalPlanos.isZero() && liquido > planos,
        "- Valor dos Planos de Pagamento não pode ser menor que Valor Total da NFS-e.");
    falha(!totalPlanos.isZero() && liquido < planos,
        "- Valor dos Planos de Pagamento não pode ser maior que Valor Total da NFS-e.");
    falha(totalPlanos.isZero(), "- Informe o Plano de Pagamento da NFS-e.");
    falha(!r.dataRps.isValid(), "- Data de Emissão do RPS inválida.");
    falha(!r.dataCompetencia.isValid(), "- Data de Competência/Emissão inválida.");
    // Runs only when nothing else failed, so both dates are known to be valid here. Equal dates
    // pass.
    falha(mensagens.isEmpty() && r.dataCompetencia > r.dataRps,
        "- Data de Competência/Emissão não pode ser maior que Data de Emissão do RPS.");
    return mensagens.isEmpty();
}

} // namespace pellurix::nfse
