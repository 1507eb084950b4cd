#pragma once

#include "dfe/printing/DANFSeClass.h"
#include "nfse/NFSe.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

// A database with branch 1 (Brasília, "DF") set up for the NFS-e in homologation, series 8, and the
// service document the screen would fill.
namespace pellurix::nfse::teste {

inline void configurarNFSe(const char* chave, const QString& valor, const QString& filial = QStringLiteral("1"))
{
    ASSERT_TRUE(ConfigGrava_Filial(QString::fromLatin1(chave), valor, QString(), filial)) << chave;
}

// Branch 1's register day of the shop floor left in that situation ("A" open, "F" closed), as the till leaves it.
inline void situacaoDoCaixa(const char* data, const char* turno, const char* situacao)
{
    ASSERT_TRUE(Executa_SQL_Transacao(QStringLiteral("UPDATE OR INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, "
                                                     "SITUACAO) VALUES (1, '%1', '%2', 'LOJA', '%3') MATCHING (FILIAL, "
                                                     "DATA, TURNO, DEPARTAMENTO)")
                                          .arg(QLatin1String(data), QLatin1String(turno), QLatin1String(situacao)),
        QStringLiteral("teste")));
}

// Two plan lines of 100,00: a bank slip (plan 8) and cash (plan 1).
inline RegistroNFSe registroNFSeExemplo()
{
    using ::pellurix::teste::d;
    RegistroNFSe r;
    r.filial = 1;
    r.serie = QStringLiteral("8");
    r.dataRps = QDate(2026, 12, 10);
    r.dataCompetencia = QDate(2026, 12, 1);
    r.prestadorCpfCnpj = QStringLiteral("11.222.333/0001-81");
    r.prestadorInscricaoMunicipal = QStringLiteral("0741234");
    r.prestadorCodigoMunicipio = QStringLiteral("5300108");
    r.codigoCliente = 1;
    r.tomadorCpfCnpj = QStringLiteral("123.456.789-09");
    r.tomadorRazaoSocial = QStringLiteral("JOAO DA SILVA");
    r.tomadorEndereco = QStringLiteral("QUADRA 1");
    r.tomadorNumero = QStringLiteral("10");
    r.tomadorBairro = QStringLiteral("ASA SUL");
    r.tomadorCodigoMunicipio = QStringLiteral("5300108");
    r.tomadorCep = QStringLiteral("70000-000");
    r.tomadorUf = QStringLiteral("DF");
    r.tomadorTelefone = QStringLiteral("(61) 3333-4444");
    r.tomadorEmail = QStringLiteral("joao@example.com");
    r.descricao = QStringLiteral("Manutencao mensal");
    r.cnae = QStringLiteral("6201501");
    r.itemListaServico = QStringLiteral("14.01");
    r.codigoTributacaoMunicipio = QStringLiteral("140100");
    r.valorServicos = d("200.00");
    r.aliquotaIss = d("5");
    r.valorIss = d("10.00");
    r.baseCalculo = d("200.00");
    r.valorLiquido = d("200.00");
    r.responsavelRetencao = QStringLiteral("S");
    r.planos = { { QStringLiteral("8"), QDate(2027, 1, 10), d("100.00") },
        { QStringLiteral("1"), QDate(2026, 12, 10), d("100.00") } };
    return r;
}

class NFSeBancoTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        configurarNFSe("NFSE_AMBIENTE", QStringLiteral("1"));
        configurarNFSe("NFSE_SERIE", QStringLiteral("8"));
    }

    // Saves a new document and answers its key.
    int gravarNFSe(const RegistroNFSe& registro)
    {
        int chave = 0;
        EXPECT_TRUE(NFSe::Grava_NFSe(registro, chave));
        return chave;
    }
};

} // namespace pellurix::nfse::teste
