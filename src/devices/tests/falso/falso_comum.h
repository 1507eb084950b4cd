/* What the fakes of the makers' libraries share: the journal of calls (one call a line, its arguments
   separated by "|", line breaks written as \r and \n), the scripted return code and the scripted texts
   of the reading functions, reached by the tests through the FalsoEcf_ functions. Included once by each
   fake; test build only. */
#ifndef FALSO_COMUM_H
#define FALSO_COMUM_H

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#define EXPORTA __declspec(dllexport)
#define CHAMADA __stdcall
#else
#define EXPORTA __attribute__((visibility("default")))
#define CHAMADA
#endif

static char diario[65536];
static int retorno = 1;

#define RESPOSTAS 24
static char nomes[RESPOSTAS][64];
static char textos[RESPOSTAS][400];

/* Scripted failures: the named function answers the code, for so many calls, and leaves the message as
   the printer's report of the last command. */
#define FALHAS 8
static char falhaNome[FALHAS][64];
static int falhaCodigo[FALHAS];
static int falhaVezes[FALHAS];
static char falhaMensagem[FALHAS][160];
static char ultimaMensagem[160];

/* The fake's own state, reset with the rest. */
static void reinicia_proprio(void);

static void escreve(const char* texto)
{
    size_t usado = strlen(diario);
    for (; texto && *texto && usado + 3 < sizeof diario; ++texto) {
        if (*texto == '\r' || *texto == '\n') {
            diario[usado++] = '\\';
            diario[usado++] = *texto == '\r' ? 'r' : 'n';
        } else {
            diario[usado++] = *texto;
        }
    }
    diario[usado] = 0;
}

static void anota(const char* nome, int n, const char** args)
{
    int i;
    escreve(nome);
    escreve("(");
    for (i = 0; i < n; ++i) {
        if (i)
            escreve("|");
        escreve(args[i]);
    }
    escreve(")");
    strncat(diario, "\n", sizeof diario - strlen(diario) - 1);
}

/* One call with its arguments formatted as the fake likes them. */
static inline void anotaf(const char* nome, const char* formato, ...)
{
    char args[8192];
    const char* a[1];
    va_list v;
    va_start(v, formato);
    vsnprintf(args, sizeof args, formato, v);
    va_end(v);
    a[0] = args;
    anota(nome, 1, a);
}

/* The code the named function answers now: a scripted failure while it lasts, else `sucesso`. */
static inline int resultado(const char* nome, int sucesso)
{
    int i;
    for (i = 0; i < FALHAS; ++i) {
        if (falhaVezes[i] > 0 && strcmp(falhaNome[i], nome) == 0) {
            --falhaVezes[i];
            snprintf(ultimaMensagem, sizeof ultimaMensagem, "%s", falhaMensagem[i]);
            return falhaCodigo[i];
        }
    }
    snprintf(ultimaMensagem, sizeof ultimaMensagem, "%s", "Sucesso");
    return sucesso;
}

static const char* resposta(const char* nome)
{
    int i;
    for (i = 0; i < RESPOSTAS; ++i)
        if (strcmp(nomes[i], nome) == 0)
            return textos[i];
    return 0;
}

/* Written over the caller's buffer, at most `tamanho` characters. */
static void responde(const char* nome, char* buffer, size_t tamanho)
{
    const char* texto = resposta(nome);
    size_t n;
    if (!texto)
        return;
    n = strlen(texto);
    memcpy(buffer, texto, n < tamanho ? n : tamanho);
}

EXPORTA void FalsoEcf_Reiniciar(void)
{
    diario[0] = 0;
    retorno = 1;
    memset(nomes, 0, sizeof nomes);
    memset(textos, 0, sizeof textos);
    memset(falhaNome, 0, sizeof falhaNome);
    memset(falhaVezes, 0, sizeof falhaVezes);
    snprintf(ultimaMensagem, sizeof ultimaMensagem, "%s", "Sucesso");
    reinicia_proprio();
}
EXPORTA const char* FalsoEcf_Diario(void) { return diario; }
EXPORTA void FalsoEcf_Reiniciar_Diario(void) { diario[0] = 0; }
EXPORTA void FalsoEcf_Retorno(int codigo) { retorno = codigo; }
EXPORTA void FalsoEcf_Falha(const char* nome, int codigo, const char* mensagem, int vezes)
{
    int i;
    for (i = 0; i < FALHAS; ++i) {
        if (falhaVezes[i] <= 0 || strcmp(falhaNome[i], nome) == 0) {
            snprintf(falhaNome[i], sizeof falhaNome[i], "%s", nome);
            snprintf(falhaMensagem[i], sizeof falhaMensagem[i], "%s", mensagem);
            falhaCodigo[i] = codigo;
            falhaVezes[i] = vezes;
            return;
        }
    }
}
EXPORTA void FalsoEcf_Resposta(const char* nome, const char* texto)
{
    int i;
    for (i = 0; i < RESPOSTAS; ++i) {
        if (nomes[i][0] == 0 || strcmp(nomes[i], nome) == 0) {
            snprintf(nomes[i], sizeof nomes[i], "%s", nome);
            snprintf(textos[i], sizeof textos[i], "%s", texto);
            return;
        }
    }
}

/* A command of n texts, journaled, answering the scripted code. */
#define COMANDO(nome, n, ...)                                                                                   \
    EXPORTA int CHAMADA nome(__VA_ARGS__)                                                                       \
    {                                                                                                           \
        const char* args[] = { ARGS_##n };                                                                      \
        anota(#nome, n, args);                                                                                  \
        return retorno;                                                                                         \
    }
#define ARGS_0 ""
#define ARGS_1 a
#define ARGS_2 a, b
#define ARGS_3 a, b, c
#define ARGS_4 a, b, c, d
#define ARGS_5 a, b, c, d, e
#define ARGS_6 a, b, c, d, e, f
#define ARGS_7 a, b, c, d, e, f, g
#define ARGS_8 a, b, c, d, e, f, g, h

/* A reading into the caller's buffer: journaled with the buffer's length, filled with the scripted text. */
#define LEITURA(nome)                                                                                           \
    EXPORTA int CHAMADA nome(char* buffer)                                                                      \
    {                                                                                                           \
        char tamanho[16];                                                                                       \
        const char* args[] = { tamanho };                                                                       \
        snprintf(tamanho, sizeof tamanho, "%d", (int)strlen(buffer));                                          \
        anota(#nome, 1, args);                                                                                  \
        responde(#nome, buffer, strlen(buffer));                                                                \
        return retorno;                                                                                         \
    }

#endif
