#include "shared/fiscal/ConsultaChaveNF.h"

#include "shared/core/Erros.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace pellurix {
namespace {

const QString kChave = QStringLiteral("35261211222333000181550010000007771000077771");
const QString kResposta = QStringLiteral("<retConsSitNFe versao=\"4.00\"><cStat> 100 </cStat><xMotivo>Autorizado o uso "
                                         "da NF-e</xMotivo><protNFe><infProt Id=\"ID1\"><chNFe>")
    + kChave + QStringLiteral("</chNFe><cStat>100</cStat></infProt></protNFe></retConsSitNFe>");

TEST(ConsultaChaveNF, ChaveDe44Digitos)
{
    EXPECT_EQ(Chave_Acesso_Valida(QLatin1Char(' ') + kChave + QLatin1Char(' ')), kChave);
    // An issuer's alphanumeric CNPJ keeps its capital letters (positions 7 to 18), and only there.
    const QString alfanumerica = QStringLiteral("53240312ABC34501DE35650010000001231123456798");
    EXPECT_EQ(Chave_Acesso_Valida(alfanumerica), alfanumerica);
    for (const QString& errada : { kChave.left(43), kChave + QLatin1Char('1'), kChave.left(43) + QLatin1Char('X'),
             QString(), alfanumerica.toLower(), QStringLiteral("A") + alfanumerica.mid(1),
             alfanumerica.left(18) + QLatin1Char('A') + alfanumerica.mid(19) })
        EXPECT_TRUE(Chave_Acesso_Valida(errada).isEmpty()) << errada.toStdString();
}

// Each exchange scripted by one letter: R replies, S gives nothing usable, F fails (told), E throws.
struct Caso {
    const char* roteiro;
    int tentativas;
    int cancelaApos; // the cancel flag rises after this many exchanges (-1: never)
    bool repeteErro;
    bool respondida;
    int trocas;
    int erros;
};

TEST(ConsultaChaveNF, TentativasLimitadasCanceladasOuEncerradas)
{
    const Caso casos[] = {
        { "R", 3, -1, true, true, 1, 0 }, // answered at once
        { "SSR", 5, -1, true, true, 3, 0 }, // nothing usable until the third
        { "SSSSS", 3, -1, true, false, 3, 0 }, // never more than the attempts
        { "SSSSR", 10, 2, true, false, 2, 0 }, // the cancel flag ends the cycles
        { "FR", 5, -1, true, false, 1, 0 }, // a told failure is not repeated
        { "EER", 5, -1, true, true, 3, 2 }, // each error told, then tried again
        { "ER", 5, -1, false, false, 1, 1 }, // the caller ends at the first error
        { "EEEE", 3, -1, true, false, 3, 3 }, // errors to the last attempt: no answer
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.roteiro);
        int trocas = 0;
        int erros = 0;
        ConsultaChaveNF consulta;
        consulta.tentativas = c.tentativas;
        consulta.cancelado = [&] { return c.cancelaApos >= 0 && trocas >= c.cancelaApos; };
        consulta.trocar = [&](QString& resposta) {
            const char passo = c.roteiro[trocas++];
            if (passo == 'E')
                throw std::runtime_error("connection lost");
            if (passo == 'F')
                return TrocaConsultaNF::Falhou;
            if (passo == 'S')
                return TrocaConsultaNF::SemResposta;
            resposta = kResposta;
            return TrocaConsultaNF::Respondida;
        };
        consulta.aoErro = [&](const std::exception& e) {
            EXPECT_EQ(textoDoErro(e), QStringLiteral("connection lost"));
            ++erros;
            return c.repeteErro;
        };
        const RespostaConsultaChaveNF r = Consulta_Chave_NF(consulta);
        EXPECT_EQ(r.respondida, c.respondida);
        EXPECT_EQ(trocas, c.trocas);
        EXPECT_EQ(erros, c.erros);
        if (c.respondida) {
            EXPECT_EQ(r.cStat, QStringLiteral("100"));
            EXPECT_EQ(r.xMotivo, QStringLiteral("Autorizado o uso da NF-e"));
            EXPECT_EQ(r.chNFe, kChave);
        } else {
            EXPECT_TRUE(r.cStat.isEmpty());
        }
    }
}

// A silent abort and an error nobody tells go up to the caller at once.
TEST(ConsultaChaveNF, AbortoEErroSemTratamentoSobem)
{
    int trocas = 0;
    ConsultaChaveNF consulta;
    consulta.tentativas = 5;
    consulta.trocar = [&](QString&) -> TrocaConsultaNF {
        ++trocas;
        throw AbortoSilencioso();
    };
    consulta.aoErro = [](const std::exception&) { return true; };
    EXPECT_THROW(Consulta_Chave_NF(consulta), AbortoSilencioso);
    EXPECT_EQ(trocas, 1);

    consulta.trocar = [&](QString&) -> TrocaConsultaNF { throw std::runtime_error("falha"); };
    consulta.aoErro = nullptr;
    EXPECT_THROW(Consulta_Chave_NF(consulta), std::runtime_error);

    // A reply without a valid key in the protocol gives no key.
    consulta.trocar = [](QString& resposta) {
        resposta = QStringLiteral("<retConsSitNFe><cStat>217</cStat><xMotivo>NF-e inexistente</xMotivo>"
                                  "<infProt><chNFe>123</chNFe></infProt></retConsSitNFe>");
        return TrocaConsultaNF::Respondida;
    };
    const RespostaConsultaChaveNF r = Consulta_Chave_NF(consulta);
    EXPECT_EQ(r.cStat, QStringLiteral("217"));
    EXPECT_TRUE(r.chNFe.isEmpty());
}

} // namespace
} // namespace pellurix
