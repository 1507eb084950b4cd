#pragma once

#include "config/CamposConfig.h"
#include "config/GravacaoConfiguracao.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/IniLocal.h"
#include "testsupport/AmbienteTeste.h"

namespace pellurix {

// The demo database with branch 2, which has no configuration yet, and the user's "Matriz" folder.
class ConfiguracaoTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "insert into FILIAIS (CODIGO, NOME, ATIVA) values (2, 'LOJA NOVA', 'S')" });
        Cria_Pasta_Matriz();
        Define_Ini_Local(sessao().iCodigoUsuario);
    }

    static int linhasConfig(int filial)
    {
        return Consulta_Valor_SQL(QStringLiteral("select count(*) from CONFIG where FILIAL = ?"), { filial }).toInt();
    }
    static QString armazenado(const QString& chave, int filial)
    {
        return Consulta_Valor_SQL(
            QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = ? and FILIAL = ? order by CHAVE_CONFIG desc"),
            { chave, filial })
            .toString();
    }
    // The least a save needs: the company's address and the numbers every save checks.
    static void preencherObrigatorios(ValoresTela& tela)
    {
        const char* const valores[][2] = { { "C_NomeEmp", "LOJA NOVA LTDA" }, { "C_Cidade", "BRASÍLIA" },
            { "C_UF", "DF" }, { "C_CEP", "70000-000" }, { "C_IncEst", "0734567800120" }, { "C_PrMGer", "30" },
            { "C_PrMVen", "30" }, { "C_Cod_Pais", "789" }, { "C_Cod_Emp", "1234" }, { "C_NrMaximoItens_NaTela", "0" },
            { "C_LinhasAposPedBobina", "0" }, { "C_ViasImpressaoPedBobina", "1" },
            { "C_AliqAprox_TribFederais", "4,2" }, { "C_AliqAprox_TribEstaduais", "12" },
            { "C_AliqAprox_TribMunicipais", "1" }, { "CB_CRT", "0" }, { "CB_TipoCertificadoDigital", "1" } };
        for (const auto& v : valores)
            tela.definir(QString::fromLatin1(v[0]), QString::fromUtf8(v[1]));
        // A branch without printed-form positions must set them, 0 being enough; the O.S. item count too.
        for (const CampoConfig* c : Todos_Campos_Config()) {
            if (c->linhaColuna && !Linha_Coluna_Valida(tela.valor(c->controle)))
                tela.definir(c->controle, QStringLiteral("0"));
        }
        if (tela.valor(QStringLiteral("C_NrMaximoItensNaTelaOS")).trimmed().isEmpty())
            tela.definir(QStringLiteral("C_NrMaximoItensNaTelaOS"), QStringLiteral("0"));
    }
    // The save as the screen's Gravar runs it; a refused check is a failure of the test, named.
    static ResultadoGravacao gravarTela(ValoresTela& tela)
    {
        if (const auto r = Verifica_Campos_Configuracao(tela))
            ADD_FAILURE() << r->texto.toStdString();
        return Grava_Configuracao(tela, { {}, QStringLiteral("Pellurix") });
    }
};

// Logged on branch 2, which has rows already (its audit option), so the tabs load what is stored there.
class FilialComConfiguracao : public ConfiguracaoTeste {
protected:
    void SetUp() override
    {
        ConfiguracaoTeste::SetUp();
        if (HasFatalFailure())
            return;
        sessao().iCodigoFilial = 2;
        gravar("Geral-Registrar_Auditoria", QStringLiteral("S"));
    }
    static void gravar(const char* chave, const QString& valor)
    {
        ASSERT_TRUE(ConfigGrava_Filial(QString::fromLatin1(chave), valor, QString(), QStringLiteral("2")));
    }
    static ResultadoGravacao salvar(ValoresTela& tela)
    {
        preencherObrigatorios(tela);
        return gravarTela(tela);
    }
    static QString guardado(const char* chave) { return armazenado(QString::fromLatin1(chave).toUpper(), 2); }
};

} // namespace pellurix
