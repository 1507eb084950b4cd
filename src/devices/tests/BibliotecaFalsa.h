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

// The demo database with the workstation's printer of one type on COM1, driven through the fake of its
// maker's library that the test build compiles; the library's journal and script are reached directly.
class ComFalsaDoFabricante : public BancoTeste {
protected:
    ComFalsaDoFabricante(int tipo, const char* arquivo)
        : m_tipo(tipo)
        , m_arquivo(QString::fromUtf8(arquivo))
    {
    }
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        nomearBiblioteca(m_arquivo);
        sessao().ConfigLocalMaq.iTipoImpressoraFiscal = m_tipo;
        sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 1;
        m_falsa.setFileName(m_arquivo);
        ASSERT_TRUE(m_falsa.load()) << m_falsa.errorString().toStdString();
        chamar<void()>("FalsoEcf_Reiniciar");
    }
    void TearDown() override
    {
        definirDriverImpressoraFiscal(m_tipo, nullptr);
        m_falsa.unload();
        BancoTeste::TearDown();
    }
    // The file the workstation's settings name for the type (empty: none); the next operation loads it.
    void nomearBiblioteca(const QString& arquivo)
    {
        definirDriverImpressoraFiscal(m_tipo, nullptr);
        Cria_Pasta_Matriz();
        ArquivoIni ini(Caminho_Ini_Local());
        ini.gravar(QStringLiteral("Imp_Fiscal"), Chave_Biblioteca_Impressora_Fiscal(m_tipo), arquivo);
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
    void resposta(const char* funcao, const char* texto)
    {
        chamar<void(const char*, const char*)>("FalsoEcf_Resposta", funcao, texto);
    }

private:
    int m_tipo;
    QString m_arquivo;
    QLibrary m_falsa;
};

// Type 1 on the fake Bematech library.
class ComBibliotecaFalsa : public ComFalsaDoFabricante {
protected:
    ComBibliotecaFalsa()
        : ComFalsaDoFabricante(EcfBematech, PELLURIX_BEMAFI32_FALSO)
    {
    }
    void status(int ack, int st1, int st2) { chamar<void(int, int, int)>("FalsoEcf_Status", ack, st1, st2); }
    void ligada(int resposta) { chamar<void(int)>("FalsoEcf_Ligada", resposta); }
};

} // namespace pellurix
