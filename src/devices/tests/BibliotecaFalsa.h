#pragma once

#include "devices/BibliotecaFabricante.h"
#include "devices/ImpressoraFiscal.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"
#include "testsupport/AmbienteTeste.h"

#include <QLibrary>
#include <type_traits>

namespace pellurix {

// A status panel that keeps every text written to it.
class PainelTeste : public PainelStatus {
public:
    void mostrar(const QString& texto) override { textos << texto; }
    QString ultimo() const { return textos.value(textos.size() - 1); }
    QStringList textos;
};

// The demo database with the workstation's type-1 printer on COM1, driven through the fake maker's
// library that the test build compiles; the library's journal and script are reached directly.
class ComBibliotecaFalsa : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        nomearBiblioteca(QStringLiteral(PELLURIX_BEMAFI32_FALSO));
        sessao().ConfigLocalMaq.iTipoImpressoraFiscal = EcfBematech;
        sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 1;
        m_falsa.setFileName(QStringLiteral(PELLURIX_BEMAFI32_FALSO));
        ASSERT_TRUE(m_falsa.load()) << m_falsa.errorString().toStdString();
        chamar<void()>("FalsoEcf_Reiniciar");
    }
    void TearDown() override
    {
        definirDriverImpressoraFiscal(EcfBematech, nullptr);
        m_falsa.unload();
        BancoTeste::TearDown();
    }
    // The file the workstation's settings name for type 1 (empty: none); the next operation loads it.
    void nomearBiblioteca(const QString& arquivo)
    {
        definirDriverImpressoraFiscal(EcfBematech, nullptr);
        Cria_Pasta_Matriz();
        ArquivoIni ini(Caminho_Ini_Local());
        ini.gravar(QStringLiteral("Imp_Fiscal"), Chave_Biblioteca_Impressora_Fiscal(EcfBematech), arquivo);
        ASSERT_TRUE(ini.salvar());
    }
    template <class F, class... A> std::invoke_result_t<F*, A...> chamar(const char* nome, A... argumentos)
    {
        auto* f = reinterpret_cast<F*>(m_falsa.resolve(nome));
        EXPECT_NE(f, nullptr) << nome;
        return f(argumentos...);
    }
    // The library commands since the last look, one a line; the reading of the status bytes is left out.
    QStringList diario()
    {
        const QStringList linhas = deWin1252(QByteArray(chamar<const char*()>("FalsoEcf_Diario")))
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        chamar<void()>("FalsoEcf_Reiniciar_Diario");
        return linhas;
    }
    void status(int ack, int st1, int st2) { chamar<void(int, int, int)>("FalsoEcf_Status", ack, st1, st2); }
    void ligada(int resposta) { chamar<void(int)>("FalsoEcf_Ligada", resposta); }
    void resposta(const char* funcao, const char* texto)
    {
        chamar<void(const char*, const char*)>("FalsoEcf_Resposta", funcao, texto);
    }

private:
    QLibrary m_falsa;
};

} // namespace pellurix
