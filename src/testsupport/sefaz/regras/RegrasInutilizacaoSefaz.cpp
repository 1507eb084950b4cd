#include "testsupport/sefaz/regras/RegrasSefaz.h"

// A voiding of numbers is of a year between the first of the electronic notes and the current one.
namespace pellurix::teste {

RejeicaoSefaz Confere_Inutilizacao_NFe(const QString& texto, const ContextoSefaz& c)
{
    const std::unique_ptr<NoSefaz> raiz = Arvore_Sefaz(texto);
    const NoSefaz* inf = raiz->em(QStringLiteral("inutNFe/infInut"));
    if (!inf)
        return {};
    const int ano = 2000 + inf->txt(QStringLiteral("ano")).toInt();
    if (c.agora.isValid() && ano > c.agora.date().year())
        return Rejeicao_Sefaz(453, "Ano de inutilizacao nao pode ser superior ao Ano atual");
    if (ano < 2006)
        return Rejeicao_Sefaz(454, "Ano de inutilizacao nao pode ser inferior a 2006");
    return {};
}

} // namespace pellurix::teste
